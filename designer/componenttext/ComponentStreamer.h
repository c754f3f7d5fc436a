// Objects to component text and back through their property tables and the class registry.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/componenttext/ClassRegistry.h"
#include "designer/componenttext/PropertyTable.h"
#include "designer/componenttext/TextValue.h"

namespace vel::designer {

// The object's stored properties in declaration order, less those equal to their default,
// and its nested objects.
TTextObject ObjectToText(TStreamable& object);
std::string SaveComponentText(TStreamable& object);

// Creates the object a block describes, with its properties and nested objects, and calls
// Loaded on each. Throws TComponentTextError with the line and column of the fault (an unknown
// class, property or set member, a value of the wrong kind, a child its parent cannot own);
// then nothing is left created.
std::unique_ptr<TStreamable> ObjectFromText(const TTextObject& text,
                                            const TClassRegistry& classes = ComponentClasses());
std::unique_ptr<TStreamable> LoadComponentText(std::string_view text,
                                               const TClassRegistry& classes = ComponentClasses());

// Sets the block's properties on an existing object (no name, no nested objects).
void ApplyProperties(TStreamable& object, const std::vector<TTextProperty>& properties);

// A property reached from an object by a dotted path ("QnDiagram.SnapGrid.Pen.Color").
struct TPropertyRef {
  TStreamable* Owner = nullptr;
  const TPropInfo* Info = nullptr;
};
std::optional<TPropertyRef> ResolvePropertyPath(TStreamable& root, std::string_view path);

}  // namespace vel::designer
