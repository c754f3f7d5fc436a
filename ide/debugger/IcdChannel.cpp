/*
 * Carries messages to and from the debugger library through one shared-memory block. OpenChannel
 * derives the block's name, maps it and leaves the stream empty; BeginMessage and further stream
 * writes build a message, and Send copies it to the block's start. Receive maps the same name
 * afresh for one copy and leaves channel.View alone. The stream serves both directions, so a reply
 * replaces whatever was being built.
 */
#include "ide/debugger/IcdChannel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>

#include <unistd.h>

namespace vel::icd {

namespace {

bool IsKey(const char* text) {
  return text != nullptr && std::strlen(text) == 32 && std::all_of(text, text + 32, [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

std::string ShareKey() {
  if (const char* key = std::getenv(IcdShareKeyVariable); IsKey(key)) return key;
  std::random_device random;
  std::string key;
  // The low four bits of each draw pick one digit, so 32 draws give a key that IsKey accepts on
  // the next call.
  for (int i = 0; i < 32; ++i) key += "0123456789abcdef"[random() & 15];
  ::setenv(IcdShareKeyVariable, key.c_str(), 1);
  return key;
}

}  // namespace

std::string IcdShareName(const std::string& channelName) {
  return channelName + " Mem." + std::to_string(getuid()) + "." + ShareKey();
}

bool OpenChannel(TCommRec& channel, const std::string& name) {
  CloseChannel(channel);
  channel.ShareName = IcdShareName(name);
  auto mem = std::make_unique<TShMem>();
  mem->ShareName = channel.ShareName;
  mem->Size = IcdBlockSize;
  // A block refused on creation (its semaphore is another user's) is not opened either.
  if (mem->CreateMapping() || (mem->Error.empty() && mem->OpenExisting())) channel.View = mem->MapView();
  // On failure mem is destroyed on return and channel.Mem stays empty, while ShareName keeps the
  // name that was tried.
  if (channel.View == nullptr) {
    channel.Error = mem->Error;
    return false;
  }
  channel.Error.clear();
  channel.Mem = std::move(mem);
  channel.Stream.Clear();
  return true;
}

void CloseChannel(TCommRec& channel) {
  channel.Stream.Clear();
  if (channel.Mem) {
    channel.Mem->UnmapView(channel.View);
    channel.Mem->Close();
  }
  channel.Mem.reset();
  channel.View = nullptr;
}

void BeginMessage(TCommRec& channel, int32_t code) {
  channel.Stream.Clear();
  channel.Stream.WriteInt32(code);
}

bool Send(TCommRec& channel) {
  const std::vector<uint8_t>& bytes = channel.Stream.Bytes();
  const bool fits = channel.View != nullptr && bytes.size() <= static_cast<std::size_t>(IcdBlockSize);
  // Bytes past the message keep what the block held before, so a message must carry its own counts
  // and lengths.
  if (fits) std::memcpy(channel.View, bytes.data(), bytes.size());
  channel.Stream.Clear();
  return fits;
}

bool Receive(TCommRec& channel) {
  TShMem reader;
  reader.ShareName = channel.ShareName;
  reader.Size = IcdBlockSize;
  if (channel.ShareName.empty() || !reader.OpenExisting()) return false;
  uint8_t* view = reader.MapView();
  if (view == nullptr) return false;
  channel.Stream.Assign(view, static_cast<std::size_t>(IcdBlockSize));
  reader.UnmapView(view);
  return true;
}

}  // namespace vel::icd
