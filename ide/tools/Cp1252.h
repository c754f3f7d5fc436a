// The tools' 8-bit character table: Windows-1252 as browsers decode it (the five unassigned
// bytes stay the C1 controls of their value), so every byte round-trips.
#pragma once

#include <QChar>
#include <cstdint>
#include <optional>

namespace vel::ide {

QChar Cp1252ToChar(uint8_t byte);
// Nothing for a character outside the table.
std::optional<uint8_t> CharToCp1252(QChar character);

}  // namespace vel::ide
