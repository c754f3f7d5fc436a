// The picture of an old image as the component text streams it: the graphic's class name as a
// short string, then its data. A bitmap and a JPEG image give their size in four bytes, low byte
// first, before the file; a PNG image gives the file alone.
#pragma once

#include <QImage>
#include <optional>
#include <string>

#include "designer/componenttext/PropertyTable.h"

namespace vel::designer {

// The decoded picture; none for an unknown class, a size past the data, an undecodable file or
// one claiming more than 16 million pixels.
std::optional<QImage> DecodeLegacyPicture(const std::string& data);

// The Picture sub-object of an old image: Data decodes into Image; Failed tells that the last
// Data did not decode and the image kept what it held.
class TLegacyPicture final : public TStreamable {
 public:
  QImage Image;
  bool Failed = false;
  const TClassInfo& ClassInfo() const override;
};

}  // namespace vel::designer
