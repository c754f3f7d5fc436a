/*
 * Builds the property table of each class from its parent's and its own entries, and converts text
 * values to C++ values. Lookups by name go through the merged table, and the setters made in the
 * header call the FromValue functions here. A value of the wrong kind throws TPropertyError before
 * the setter has assigned anything.
 */
#include "designer/componenttext/PropertyTable.h"

#include <algorithm>
#include <utility>

#include "platform/Text.h"

namespace vel::designer {

void TStreamable::SetName(const std::string&) {}

// Leaves the pointer untouched, so the refused object still belongs to the caller.
bool TStreamable::AddStreamChild(std::unique_ptr<TStreamable>&) {
  return false;
}

TClassInfo::TClassInfo(std::string className, const TClassInfo* parent, std::vector<TPropInfo> properties)
    : FClassName(std::move(className)), FParent(parent), FOwn(std::move(properties)) {
  // Copies pointers, not entries: they lead into FOwn of the ancestors, so a parent must outlive
  // its descendants.
  if (FParent != nullptr) FProperties = FParent->Properties();
  for (const TPropInfo& p : FOwn) {
    // Parent Left, Caption and own Tag, Caption give Left, own Caption, Tag. The redeclared entry
    // replaces the inherited one whole, its default included.
    auto inherited = std::find_if(FProperties.begin(), FProperties.end(),
                                  [&p](const TPropInfo* q) { return SameText(q->Name, p.Name); });
    if (inherited != FProperties.end())
      *inherited = &p;
    else
      FProperties.push_back(&p);
  }
}

const TPropInfo* TClassInfo::Find(std::string_view name) const {
  for (const TPropInfo* p : FProperties)
    if (SameText(p->Name, name)) return p;
  return nullptr;
}

// The class itself counts as well as its ancestors.
bool TClassInfo::InheritsFrom(std::string_view className) const {
  for (const TClassInfo* c = this; c != nullptr; c = c->FParent)
    if (SameText(c->FClassName, className)) return true;
  return false;
}

double TValueConv<double>::FromValue(const TTextValue& v) const {
  if (v.Kind == TValueKind::Real) return v.Real;
  // Lets a real property be given as 2 instead of 2.0; beyond 2^53 the conversion may round.
  if (v.Kind == TValueKind::Integer) return static_cast<double>(v.Int);
  throw TPropertyError("Real value expected");
}

bool TValueConv<bool>::FromValue(const TTextValue& v) const {
  if (v.Kind == TValueKind::Ident && SameText(v.Text, "True")) return true;
  if (v.Kind == TValueKind::Ident && SameText(v.Text, "False")) return false;
  throw TPropertyError("True or False expected");
}

std::string TValueConv<std::string>::FromValue(const TTextValue& v) const {
  // Identifiers and binary values keep their content in Text too, so only the kind tells them
  // apart.
  if (v.Kind != TValueKind::String) throw TPropertyError("String value expected");
  return v.Text;
}

TTextValue TValueConv<std::vector<std::string>>::ToValue(const std::vector<std::string>& v) const {
  std::vector<TTextValue> items;
  for (const std::string& s : v) items.push_back(TTextValue::String(s));
  return TTextValue::List(std::move(items));
}

std::vector<std::string> TValueConv<std::vector<std::string>>::FromValue(const TTextValue& v) const {
  if (v.Kind != TValueKind::List) throw TPropertyError("List of strings expected");
  std::vector<std::string> lines;
  // An item that is not a string throws here, and the lines gathered so far are dropped.
  for (const TTextValue& item : v.Items) lines.push_back(TValueConv<std::string>().FromValue(item));
  return lines;
}

TBytes TValueConv<TBytes>::FromValue(const TTextValue& v) const {
  if (v.Kind != TValueKind::Binary) throw TPropertyError("Binary value expected");
  return TBytes{v.Text};
}

// The conversions cast the index straight to the enumeration, so the names must follow its values
// from 0 without gaps: soFrame, second of three, gives 1.
std::size_t IndexOfName(const std::vector<std::string_view>& names, const TTextValue& value,
                        std::string_view what) {
  if (value.Kind != TValueKind::Ident) throw TPropertyError("Identifier expected");
  for (std::size_t i = 0; i < names.size(); ++i)
    if (SameText(names[i], value.Text)) return i;
  throw TPropertyError("Unknown " + std::string(what) + " " + value.Text);
}

}  // namespace vel::designer
