// Stands in for the footballers' skeletons until they are built: the update
// does nothing.
#pragma once

struct Man;

// The character's skeleton update, per active man each tick.
void ManSkeleton_Update(Man *man);
