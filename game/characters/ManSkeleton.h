// Stands in for the footballers' skeletons until they are built: the update
// puts each body model where its man stands, facing his way, so that the
// body capsules the match collides with are built in the world. Posing the
// bones is left to the animation's owner.
#pragma once

struct Man;

// The character's skeleton update, per active man each tick: the world
// matrix of each of his body models from his position and facing. A man
// without bodies is left alone.
void ManSkeleton_Update(Man *man);
