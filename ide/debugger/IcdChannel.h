// The shared-memory channel between velloran and the in-circuit-debugger library: one named
// block into which a request is written before a library call and from which the library's
// reply is read after it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ide/debugger/IcdStream.h"
#include "ide/debugger/ShMem.h"

namespace vel::icd {

inline constexpr int32_t IcdBlockSize = 2821120;
inline constexpr const char* IcdChannelName = "Pindrel IDE2ICD Msg";

// The process's key of its blocks: 32 random hex digits, made on first use and kept in the
// environment variable VEL_ICD_SHARE_KEY, where the library's own copy of this code finds it.
inline constexpr const char* IcdShareKeyVariable = "VEL_ICD_SHARE_KEY";
// The block's name for a channel name: " Mem.", the user id and the process's key, so that no
// other program (or user) can know the name before the block is made.
std::string IcdShareName(const std::string& channelName);

struct TCommRec {
  std::string ShareName;
  std::unique_ptr<TShMem> Mem;
  uint8_t* View = nullptr;
  TIcdStream Stream;
  std::string Error;  // why the last OpenChannel failed, when known
};

// Creates the block (or opens one of this user's that exists) and maps it; false when neither
// works.
bool OpenChannel(TCommRec& channel, const std::string& name);
void CloseChannel(TCommRec& channel);
// Clears the stream and writes the code.
void BeginMessage(TCommRec& channel, int32_t code);
// Copies the stream to the start of the block and clears it; false without a view or when the
// message does not fit the block (nothing is written then).
bool Send(TCommRec& channel);
// The whole block into the stream, positioned at 0; false (the stream unchanged) when the block
// cannot be opened.
bool Receive(TCommRec& channel);

}  // namespace vel::icd
