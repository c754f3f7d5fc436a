// The IDE's text edge: 8-bit strings become QString and back with Latin-1, so every byte
// round-trips.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace vel::ide {

inline QString ToQ(std::string_view bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Characters above 255 cannot come from 8-bit text; they become '?'.
inline std::string FromQ(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace vel::ide
