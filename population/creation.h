// A new bug with random starting values.
#pragma once

#include <cstdint>

#include "core/bug.h"

// Random starting values for every field; nine draws. lastColumn and lastRow
// are the screen's largest column and row.
void CreateBug(Bug& bug, std::int16_t lastColumn, std::int16_t lastRow);
// The initial population of a set-up: CreateBug on slots 1..count in order.
void CreateInitialPopulation(BugTable& table, std::uint8_t count, std::int16_t lastColumn, std::int16_t lastRow);
