/*
 * Answers the animation property queries from a set that a test fills. The answers are shared by
 * the whole file, so keep one ScriptedAnimProps alive at a time: creating or destroying a second
 * clears the first one's script.
 */
#include "tests/support/ScriptedAnimProps.h"

#include "game/actions/AnimProp.h"

#include <set>
#include <utility>

namespace {

std::set<std::pair<int, int>> s_properties;
bool s_finishing;

int HasProperty(int animId, int property) { return s_properties.count({animId, property}) ? 1 : 0; }
// Ignores the man: one flag answers for both sides.
int IsFinishing(const Man *) { return s_finishing ? 1 : 0; }

const AnimPropQueries kQueries = {HasProperty, IsFinishing};

} // namespace

ScriptedAnimProps::ScriptedAnimProps()
{
    s_properties.clear();
    s_finishing = false;
    AnimProp_SetQueries(&kQueries);
}

ScriptedAnimProps::~ScriptedAnimProps()
{
    AnimProp_SetQueries(nullptr);
    s_properties.clear();
    s_finishing = false;
}

void ScriptedAnimProps::SetProperty(int animId, int property, bool on)
{
    if (on)
        s_properties.insert({animId, property});
    else
        s_properties.erase({animId, property});
}

void ScriptedAnimProps::SetFinishing(bool on) { s_finishing = on; }
