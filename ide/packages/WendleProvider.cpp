/*
 * Binds the plug-in's entries in the constructor, all or nothing; the two kept pointers double as
 * the loaded flag that SendPackageRequest checks.
 */
#include "ide/packages/WendleProvider.h"

#include <QDebug>
#include <QLibrary>

namespace vel::ide {

namespace {

constexpr const char* WendleFileName = "Wendle.so";

void WriteError(const char* text) { qDebug().noquote() << (text ? text : ""); }

}  // namespace

TWendleProvider::TWendleProvider(const std::string& programFolder)
    : FLibrary(std::make_unique<QLibrary>(QString::fromStdString(programFolder + WendleFileName))) {
  using TInit = void (*)();
  using TSetErrorHandler = void (*)(void (*)(const char*));
  if (FLibrary->load()) {
    const auto init = reinterpret_cast<TInit>(FLibrary->resolve("initDLL"));
    const auto setErrorHandler = reinterpret_cast<TSetErrorHandler>(FLibrary->resolve("setErrorHandler"));
    if (init) init();
    if (setErrorHandler) setErrorHandler(WriteError);
    FSetCompiler = reinterpret_cast<TSetText>(FLibrary->resolve("setCompiler"));
    FSendPackageRequest = reinterpret_cast<TSetText>(FLibrary->resolve("sendPackageRequest"));
    if (init && setErrorHandler && Loaded()) return;
  }
  // Clearing both matters when only setErrorHandler is missing: the two pointers are then set, and
  // Loaded() would report true.
  FSetCompiler = nullptr;
  FSendPackageRequest = nullptr;
  qDebug().noquote() << "Problem loading Wendle plugin";
}

TWendleProvider::~TWendleProvider() {
  // These point into the library's code, so they go before it is unloaded.
  FSetCompiler = nullptr;
  FSendPackageRequest = nullptr;
  if (FLibrary->isLoaded()) FLibrary->unload();
}

void TWendleProvider::SendPackageRequest(const std::string& productTitle, int id) const {
  if (!Loaded()) return;
  FSetCompiler(productTitle.c_str());
  // The temporary string lives until this statement ends, so the pointer is valid only during the
  // call.
  FSendPackageRequest(std::to_string(id).c_str());
}

}  // namespace vel::ide
