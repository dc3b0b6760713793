#pragma once
#include <filesystem>
#include <string>

// Where a damaged file is moved aside: FILE.damaged-YYYYMMDD-HHMMSS (local time) beside it, so
// nothing the player had is ever deleted.
std::filesystem::path damagedName(const std::filesystem::path& file);
