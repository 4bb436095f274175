/*
 * Moves state between two Man records by swapping or copying fields. The functions that change men
 * take both pointers as given and do not check for null.
 */
#include "game/characters/ManSwap.h"

#include "game/characters/Man.h"
#include "game/characters/NonPlayer.h"

#include <utility>

int ManSwap_IsKeeperKit(const Man *man) { return man && (man->kind == 1 || man->kind == 3); }

void ManSwap_ExchangeKits(Man *a, Man *b)
{
    std::swap(a->kit, b->kit);
    std::swap(a->bodyScale, b->bodyScale);
    std::swap(a->bodyType, b->bodyType);
    std::swap(a->kind, b->kind);
    // Comes after the swaps, so both men already hold their new kit, build and kind.
    Man_ApplySkinTextures(a, 0, 0);
    Man_ApplySkinTextures(b, 0, 0);
}

void ManSwap_TakeOver(Man *in, Man *out)
{
    // Copied, not swapped: the hidden man keeps his own position, rotation and placement; only
    // swapWord is exchanged.
    in->position = out->position;
    for (int i = 0; i < 4; i++) in->rotation[i] = out->rotation[i];
    for (int i = 0; i < 4; i++) in->placement[i] = out->placement[i];
    in->visible = 1;
    out->visible = 0;
    std::swap(in->swapWord, out->swapWord);
}

void ManSwap_TradePlaces(Man *a, Man *b)
{
    std::swap(a->position, b->position);
    for (int i = 0; i < 4; i++) std::swap(a->rotation[i], b->rotation[i]);
    std::swap(a->motion, b->motion);
    for (int i = 0; i < 4; i++) std::swap(a->placement[i], b->placement[i]);
}

int32_t ManSwap_GetPlayerId(const Man *man) { return man->playerId; }
