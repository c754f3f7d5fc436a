/*
 * Converts live objects to component text and back by walking their property tables. Saving first
 * builds a TTextObject tree, which the writer then renders. Loading parses text into the same kind
 * of tree, and Build creates each object, names it, sets its properties and then builds its
 * children. Loaded is called only once the whole tree stands, parents before children. Errors from
 * the property setters are rethrown with the position of the value that caused them.
 */
#include "designer/componenttext/ComponentStreamer.h"

#include <utility>

#include "designer/componenttext/ComponentTextError.h"
#include "designer/componenttext/ComponentTextReader.h"
#include "designer/componenttext/ComponentTextWriter.h"

namespace vel::designer {
namespace {

// Objects held as properties are flattened into dotted names: "Pen" with a property "Color" is
// written as "Pen.Color". The prefix carries the path so far.
void StoredProperties(TStreamable& object, const std::string& prefix, std::vector<TTextProperty>& out) {
  for (const TPropInfo* p : object.ClassInfo().Properties()) {
    if (!p->Stored) continue;
    switch (p->Type) {
      case TPropType::Value: {
        TTextValue value = p->Get(object);
        // A property without a default is written whatever its value is.
        if (!p->Default || !(value == *p->Default)) out.push_back({prefix + p->Name, std::move(value)});
        break;
      }
      case TPropType::Object:
        StoredProperties(*p->Object(object), prefix + p->Name + ".", out);
        break;
      case TPropType::Collection: {
        std::vector<std::vector<TTextProperty>> elements;
        // Names inside an element are relative to the element, so the prefix starts empty again.
        for (TStreamable* item : p->Items(object)) StoredProperties(*item, "", elements.emplace_back());
        if (!elements.empty()) out.push_back({prefix + p->Name, TTextValue::Collection(std::move(elements))});
        break;
      }
    }
  }
}

void ApplyProperty(TStreamable& object, const TTextProperty& property) {
  std::optional<TPropertyRef> ref = ResolvePropertyPath(object, property.Name);
  // An object property cannot be given a value itself; only a path that leads on to one of its
  // members can.
  if (!ref || ref->Info->Type == TPropType::Object)
    throw TComponentTextError(property.Line, property.Column,
                              "Unknown property " + property.Name + " of " + object.ClassInfo().ClassName());
  const TTextValue& value = property.Value;
  try {
    if (ref->Info->Type == TPropType::Value) {
      ref->Info->Set(*ref->Owner, value);
      return;
    }
    if (value.Kind != TValueKind::Collection) throw TPropertyError("Collection expected");
  } catch (const TPropertyError& error) {
    throw TComponentTextError(value.Line, value.Column, error.what());
  }
  // The text replaces the items and does not add to them. Clearing comes after the kind check, so
  // a value of the wrong kind leaves the old items in place.
  ref->Info->ClearItems(*ref->Owner);
  for (const std::vector<TTextProperty>& element : value.Elements) {
    TStreamable* item = nullptr;
    try {
      item = &ref->Info->AddItem(*ref->Owner);
    } catch (const TPropertyError& error) {
      throw TComponentTextError(value.Line, value.Column, error.what());
    }
    ApplyProperties(*item, element);
  }
}

// Adds each object to built before its children, which gives the order of the Loaded calls. The
// raw pointers own nothing: a throw unwinds the unique_ptrs and frees what was created.
std::unique_ptr<TStreamable> Build(const TTextObject& text, const TClassRegistry& classes,
                                   std::vector<TStreamable*>& built) {
  const TClassEntry* entry = classes.Find(text.ClassName);
  if (entry == nullptr)
    throw TComponentTextError(text.Line, text.Column, "Class " + text.ClassName + " not found");
  std::unique_ptr<TStreamable> object = entry->Create();
  built.push_back(object.get());
  if (!text.Name.empty()) object->SetName(text.Name);
  ApplyProperties(*object, text.Properties);
  for (const TTextObject& childText : text.Children) {
    std::unique_ptr<TStreamable> child = Build(childText, classes, built);
    if (!object->AddStreamChild(child))
      throw TComponentTextError(childText.Line, childText.Column,
                                text.ClassName + " cannot hold a " + childText.ClassName);
  }
  return object;
}

}  // namespace

TTextObject ObjectToText(TStreamable& object) {
  TTextObject text;
  text.Name = object.GetName();
  text.ClassName = object.ClassInfo().ClassName();
  StoredProperties(object, "", text.Properties);
  for (TStreamable* child : object.StreamChildren()) text.Children.push_back(ObjectToText(*child));
  return text;
}

std::string SaveComponentText(TStreamable& object) {
  return WriteComponentText(ObjectToText(object));
}

void ApplyProperties(TStreamable& object, const std::vector<TTextProperty>& properties) {
  for (const TTextProperty& p : properties) ApplyProperty(object, p);
}

std::unique_ptr<TStreamable> ObjectFromText(const TTextObject& text, const TClassRegistry& classes) {
  std::vector<TStreamable*> built;
  std::unique_ptr<TStreamable> object = Build(text, classes, built);
  for (TStreamable* o : built) o->Loaded();
  return object;
}

std::unique_ptr<TStreamable> LoadComponentText(std::string_view text, const TClassRegistry& classes) {
  return ObjectFromText(ReadComponentText(text), classes);
}

// For "Pen.Color" the first round finds "Pen", which must be an object property, steps into it and
// cuts the path to "Color". The second round finds no dot and returns that property with the pen
// as its owner.
std::optional<TPropertyRef> ResolvePropertyPath(TStreamable& root, std::string_view path) {
  TStreamable* owner = &root;
  for (;;) {
    const std::size_t dot = path.find('.');
    const TPropInfo* info = owner->ClassInfo().Find(path.substr(0, dot));
    if (info == nullptr) return std::nullopt;
    if (dot == std::string_view::npos) return TPropertyRef{owner, info};
    if (info->Type != TPropType::Object) return std::nullopt;
    owner = info->Object(*owner);
    path.remove_prefix(dot + 1);
  }
}

}  // namespace vel::designer
