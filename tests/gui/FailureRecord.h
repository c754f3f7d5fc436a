// What a failed scenario leaves for a person to understand it afterwards: the screen and the
// program's accessible tree (roles, names, states, places) at its first failure, in the output
// folder of the run.
#pragma once

#include <filesystem>
#include <string>

class TAccessible;
class TXSession;

// The scenario that runs from now on, and the folder its failure goes to (empty: none is kept).
void BeginScenario(const TXSession& x, const std::string& name, const std::filesystem::path& folder);

// At the scenario's first failure: writes "<scenario>-failure.png" and "<scenario>-failure.txt"
// (the tree of `application`, which is empty once the program has ended) and says where on
// stderr; nothing at a later one.
void RecordFailure(const TAccessible& application);
