/*
 * Reduces each port's slots to at most one menu action per poll. A poll reads the slots through
 * the current table, picks an action by a fixed priority, then passes it through suppression and
 * the repeat timer before storing it in the port's entry, where the getters find it until the next
 * poll. The raw action and amount are stored ahead of both filters. Port 0 on a keyboard takes its
 * action straight from the keys, while its other values still come from the poll.
 */
#include "game/ui/menu/MenuNav.h"

#include "Core/input/Keyboard.h"

namespace {

constexpr uint64_t FIRST_REPEAT_MS = 256;
constexpr float STICK_DEAD = 0.2f;

struct PortNav {
    int suppress;
    uint64_t nextRepeat;
    int action;
    float amount;
    int lastRaw;
    int diagonal;
    int raw;
    float rawAmount;
};
struct Order {
    int slot, direction;
};

const PadKeySlot kIdentity[PADMAP_ACTIONS] = {{0, 0},   {1, 1},   {2, 2},   {3, 3},   {4, 4},   {5, 5},   {6, 6},
                                              {7, 7},   {8, 8},   {9, 9},   {10, 10}, {11, 11}, {12, 12}, {13, 13},
                                              {14, 14}, {15, 15}, {16, 16}, {17, 17}, {18, 18}, {19, 19}};
PortNav s_ports[PADMAP_PORTS];
int s_initialised;
int s_polling;
int s_fast = 32, s_slow = 128;
const PadKeySlot *s_table = kIdentity;
// Direction slots, strongest first after a sort. The order is shared by the ports and kept between
// calls, so an earlier result can decide a tie.
Order s_order[4] = {{1, 1}, {0, 0}, {3, 3}, {2, 2}};

bool ValidPort(int port) { return port >= 0 && port < PADMAP_PORTS; }

// Leaves suppress, raw and rawAmount as they were, so a suppression set before a disconnect still
// holds when the port returns.
void IdlePort(PortNav &p)
{
    p.nextRepeat = 0;
    p.action = p.lastRaw = p.diagonal = MENUNAV_NO_ACTION;
    p.amount = 0.0f;
}

// Both orders of a pair give the same code: 0 with 3 and 3 with 0 are 18. Opposite directions have
// no row and give 22.
int Diagonal(int first, int second)
{
    const int table[8][3] = {{0, 2, 19}, {0, 3, 18}, {1, 2, 16}, {1, 3, 17},
                             {2, 0, 19}, {2, 1, 16}, {3, 0, 18}, {3, 1, 17}};
    for (const auto &row : table)
        if (row[0] == first && row[1] == second) return row[2];
    return MENUNAV_NO_ACTION;
}

} // namespace

void MenuNav_Init()
{
    for (PortNav &p : s_ports) {
        p = PortNav{};
        // Action 0 is a real direction, so a merely zeroed entry would report it.
        p.action = p.lastRaw = p.diagonal = p.raw = MENUNAV_NO_ACTION;
    }
    s_polling = 1;
    MenuNav_ResetRepeatIntervals();
    s_initialised = 1;
}

void MenuNav_DeInit() { s_initialised = 0; }
int MenuNav_IsInitialised() { return s_initialised; }

void MenuNav_PollPorts()
{
    // The layout menu that owns the module's start-up is not always there.
    if (!s_initialised) MenuNav_Init();
    for (int port = 0; port < PADMAP_PORTS; port++) {
        if (PadMap_IsPortConnected(port) && s_polling)
            MenuNav_UpdatePort(port);
        else
            IdlePort(s_ports[port]);
    }
}

void MenuNav_UpdatePort(int port)
{
    if (!ValidPort(port) || !s_initialised) return;
    PortNav &p = s_ports[port];
    PadActionRecord r;
    PadMap_ReadActionsThrough(&r, port, s_table);
    int action = MENUNAV_NO_ACTION, diagonal = MENUNAV_NO_ACTION, analogue = 0;
    float amount = 0.0f;
    // These slots count only on the press, the first match winning. Once the press is over they
    // yield no action, so a second press is new again and passes without a repeat delay.
    const int pressedSlots[4] = {6, 7, 5, 4};
    for (int slot : pressedSlots)
        if (r.pressed[slot]) {
            action = slot;
            amount = r.amount[slot];
            break;
        }
    if (action == MENUNAV_NO_ACTION) {
        if (r.held[8]) action = 8, amount = r.amount[8];
        else if (r.held[9]) action = 9, amount = r.amount[9];
    }
    if (action == MENUNAV_NO_ACTION) {
        float x = r.amount[16], y = r.amount[17];
        // The stick only fills directions not already held. Slots 0 and 2 store the negated axis,
        // so the sort below compares positive strengths.
        if (x > STICK_DEAD && !r.held[1]) r.held[1] = 1, r.amount[1] = x, analogue = 1;
        else if (x < -STICK_DEAD && !r.held[0]) r.held[0] = 1, r.amount[0] = -x, analogue = 1;
        if (y > STICK_DEAD && !r.held[3]) r.held[3] = 1, r.amount[3] = y, analogue = 1;
        else if (y < -STICK_DEAD && !r.held[2]) r.held[2] = 1, r.amount[2] = -y, analogue = 1;
        for (int i = 0; i < 4; i++) {
            int best = i;
            for (int j = 3; j > i; j--)
                if (r.amount[s_order[j].slot] > r.amount[s_order[best].slot]) best = j;
            Order t = s_order[i];
            s_order[i] = s_order[best];
            s_order[best] = t;
        }
        // The strongest held direction is the action, and only the next held one can make a
        // diagonal. Stick x 0.9 and y 0.5 give action 1, amount 0.9 and diagonal 17.
        for (int i = 0; i < 4; i++) {
            if (!r.held[s_order[i].slot]) continue;
            action = s_order[i].direction;
            amount = r.amount[s_order[i].slot];
            for (int j = i + 1; j < 4; j++)
                if (r.held[s_order[j].slot]) {
                    diagonal = Diagonal(action, s_order[j].direction);
                    break;
                }
            break;
        }
    }
    if (action == MENUNAV_NO_ACTION) {
        // Slot and action numbers differ here: slot 11 held gives action 13, slot 12 gives 11.
        const int held[6][2] = {{10, 10}, {11, 13}, {12, 11}, {13, 14}, {14, 12}, {15, 15}};
        for (const auto &h : held)
            if (r.held[h[0]]) {
                action = h[1];
                amount = r.amount[h[0]];
                break;
            }
    }
    // Stored before the filters, so the raw action stays visible for as long as the input is held.
    p.raw = action;
    p.rawAmount = amount;
    if (p.suppress) {
        if (action == MENUNAV_NO_ACTION) {
            p.suppress = 0;
        } else if (analogue && action == p.lastRaw && amount <= 0.04f) {
            p.suppress = 0;
        } else {
            action = MENUNAV_NO_ACTION;
            amount = 0.0f;
        }
    }
    uint64_t now = PadMap_GetTimeMs();
    // A changed action passes at once and a held one must wait. Held from 1000 ms at full
    // strength, it is reported at 1000, at the first update from 1256 on, and then at least 32 ms
    // apart.
    if (action == MENUNAV_NO_ACTION || action != p.lastRaw) {
        p.lastRaw = action;
        p.nextRepeat = now + FIRST_REPEAT_MS;
    } else if (now >= p.nextRepeat) {
        bool fast = analogue ? amount > 0.95f : amount > 0.5f;
        p.nextRepeat = now + (uint64_t)(fast ? s_fast : s_slow);
    } else {
        action = MENUNAV_NO_ACTION;
        amount = 0.0f;
    }
    p.action = action;
    p.amount = amount;
    // Not filtered: a diagonal can be set while the action is 22.
    p.diagonal = diagonal;
}

// On the keyboard path the table order is the priority, and neither suppression, repeat nor the
// module's start-up matters.
int MenuNav_GetPortAction(int port)
{
    if (!ValidPort(port)) return MENUNAV_NO_ACTION;
    if (port == 0 && PadMap_IsKeyboardPort(0)) {
        const int keys[7][2] = {{0xCB, 0}, {0xCD, 1}, {0xD0, 3}, {0xC8, 2}, {0x1C, 6}, {0x01, 5}, {0x13, 8}};
        for (const auto &k : keys)
            if (Keyboard_IsKeyPressed(k[0])) return k[1];
        return MENUNAV_NO_ACTION;
    }
    return s_initialised ? s_ports[port].action : MENUNAV_NO_ACTION;
}

float MenuNav_GetPortAmount(int port) { return ValidPort(port) ? s_ports[port].amount : 0.0f; }
int MenuNav_GetPortDiagonal(int port) { return ValidPort(port) ? s_ports[port].diagonal : MENUNAV_NO_ACTION; }
int MenuNav_GetPortRawAction(int port) { return ValidPort(port) ? s_ports[port].raw : MENUNAV_NO_ACTION; }
float MenuNav_GetPortRawAmount(int port) { return ValidPort(port) ? s_ports[port].rawAmount : 0.0f; }

int MenuNav_IsActionOnAnyPort(int action)
{
    for (const PortNav &p : s_ports)
        if (p.action == action) return 1;
    return 0;
}

void MenuNav_SetSuppress(int port, int on)
{
    if (ValidPort(port)) s_ports[port].suppress = on ? 1 : 0;
}

int MenuNav_GetSuppress(int port) { return ValidPort(port) ? s_ports[port].suppress : 0; }
void MenuNav_SetEnabled(int on) { s_polling = on ? 1 : 0; }

// Keeps the pointer, not a copy: the table needs PADMAP_ACTIONS entries and must outlive its use.
// Null selects the identity table.
const PadKeySlot *MenuNav_SetActionTable(const PadKeySlot *table)
{
    const PadKeySlot *previous = s_table;
    s_table = table ? table : kIdentity;
    return previous;
}

// An interval of 0 repeats a held action on every update. MenuNav_Init puts the defaults back.
void MenuNav_SetRepeatIntervals(int fastMs, int slowMs)
{
    s_fast = fastMs < 0 ? 0 : fastMs;
    s_slow = slowMs < 0 ? 0 : slowMs;
}

void MenuNav_ResetRepeatIntervals() { MenuNav_SetRepeatIntervals(32, 128); }
void MenuNav_SetPortInUse(int port, int on) { PadMap_SetPortInUse(port, on); }
void MenuNav_ClearPortsInUse() { PadMap_ClearPortsInUse(); }
