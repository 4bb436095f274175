/*
 * Holds the single hook table, all null until one is installed.
 */
#include "game/actions/ActionHooks.h"

namespace {
ActionHooks g_hooks = {};
} // namespace

void ActionHooks_Set(const ActionHooks *hooks) { g_hooks = hooks ? *hooks : ActionHooks{}; }

const ActionHooks *ActionHooks_Get() { return &g_hooks; }
