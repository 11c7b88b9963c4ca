/*
 * Stores both amounts as given, negative ones included, without any check.
 */
#include "GameData/Macaron.h"

Macaron::Macaron(int32_t macaron1, int32_t macaron2) : m_nMacaron1(macaron1), m_nMacaron2(macaron2) {}
