// Pixels of the screen written as a PNG file (stored, not compressed), to be looked at after a run.
#pragma once

#include <string>
#include <vector>

// `pixels` holds 0xRRGGBB values row by row; false when the file cannot be written.
bool WritePng(const std::string& file, int width, int height, const std::vector<unsigned long>& pixels);
