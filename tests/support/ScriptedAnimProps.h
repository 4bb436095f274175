// Answers of the animation property queries for a test: the properties it
// gives to animation ids, and whether every character is finishing its
// current animation. Installed for the guard's lifetime.
#pragma once

struct ScriptedAnimProps {
    ScriptedAnimProps();
    ~ScriptedAnimProps();
    ScriptedAnimProps(const ScriptedAnimProps &) = delete;
    ScriptedAnimProps &operator=(const ScriptedAnimProps &) = delete;

    // Gives the animation the property (or takes it away).
    void SetProperty(int animId, int property, bool on = true);
    // Every character is (or is not) finishing its current animation.
    void SetFinishing(bool on);
};
