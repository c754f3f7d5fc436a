// Appending to a list only the entries it lacks, for lists of thousands.
#pragma once

#include <string>
#include <unordered_set>

#include "platform/StringList.h"
#include "platform/Text.h"

namespace vel {

// Appends to a list the entries it lacks, compared without regard to case as IndexOf compares:
// a project of thousands of folders or libraries adds each in one step.
class TUniqueAppender {
 public:
  explicit TUniqueAppender(TStringList& list) : FList(list) {
    for (int i = 0; i < list.Count(); ++i) FListed.insert(LowerCase(list[i]));
  }
  void Add(const std::string& entry) {
    if (FListed.insert(LowerCase(entry)).second) FList.Add(entry);
  }

 private:
  TStringList& FList;
  std::unordered_set<std::string> FListed;
};

}  // namespace vel
