#include "engine/clr/clr_domain.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/image.h>
#include <mono/metadata/mono-debug.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_image_file.h"
#include "engine/clr/clr_runtime.h"
#include "engine/clr/clr_symbol_file.h"
#include "engine/log/engine_log.h"

namespace quarle::engine {
namespace {

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::filesystem::path ClrDomain::ExecutableDir() {
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : executable.parent_path();
}

ClrDomain ClrDomain::Create(std::string_view friendlyName, std::filesystem::path referenceDir) {
  ClrRuntime::Start();
  std::string name(friendlyName);
  MonoDomain* domain = mono_domain_create_appdomain(name.data(), nullptr);
  if (domain == nullptr) throw ClrError("cannot create CLR domain " + name);
  return ClrDomain(domain, std::move(name), std::move(referenceDir));
}

ClrDomain::ClrDomain(MonoDomain* domain, std::string friendlyName, std::filesystem::path referenceDir)
    : domain_(domain), friendlyName_(std::move(friendlyName)), referenceDir_(std::move(referenceDir)) {}

int ClrDomain::Id() const { return mono_domain_get_id(domain_); }

void ClrDomain::Enter() const { ClrRuntime::EnterDomain(domain_); }

ClrAssembly ClrDomain::LoadAssembly(std::string_view fileName, std::span<const std::uint8_t> image,
                                    std::span<const std::uint8_t> symbols) {
  return Load(std::string(fileName), image, symbols, referenceDir_ / fileName);
}

ClrAssembly ClrDomain::Load(const std::string& label, std::span<const std::uint8_t> image,
                            std::span<const std::uint8_t> symbols, const std::filesystem::path& location) {
  if (image.empty()) throw ClrError("cannot load assembly " + label + ": no bytes");
  // Mono trusts the metadata it reads and aborts the process on a bad offset or row.
  if (const auto unsound = ClrImageFile::Check(image))
    throw ClrError("cannot load assembly " + label + ": the image is damaged (" + *unsound + ")");
  Enter();
  // Mono caches images by name across domains and would return the first image for a
  // changed assembly of the same name; a name of its own keeps each load separate. It is
  // not a path, so Mono looks for no symbol file on disk either.
  static int serial = 0;
  const std::string imageName = "memory:" + std::to_string(++serial) + ":" + label;
  MonoImageOpenStatus status = MONO_IMAGE_OK;
  MonoImage* opened =
      mono_image_open_from_data_with_name(reinterpret_cast<char*>(const_cast<std::uint8_t*>(image.data())),
                                          static_cast<std::uint32_t>(image.size()),
                                          /*need_copy=*/1, &status, /*refonly=*/0, imageName.c_str());
  if (opened == nullptr) throw ClrError("cannot load assembly " + label + ": " + mono_image_strerror(status));

  // Symbols must be attached before the assembly is loaded: the load registers the image
  // with the debugger support, and a registration without symbols is kept for good.
  // Mono trusts every offset inside a symbol file, so a damaged one is checked first and
  // left out; and Mono itself drops symbols made for another build of the assembly.
  bool hasSymbols = false;
  if (!symbols.empty()) {
    if (!ClrRuntime::KeepsSymbols()) {
      EngineLog::Warning("CLR: symbols of " + label + " ignored; the runtime was started without symbols");
    } else if (const auto unsound = ClrSymbolFile::Check(symbols)) {
      EngineLog::Warning("CLR: symbols of " + label + " are not sound (" + *unsound +
                         "); loading it without symbols");
    } else {
      mono_debug_open_image_from_memory(opened, symbols.data(), static_cast<int>(symbols.size()));
      const MonoDebugHandle* handle = mono_debug_get_handle(opened);
      hasSymbols = handle != nullptr && (handle->symfile != nullptr || handle->ppdb != nullptr);
      if (!hasSymbols)
        EngineLog::Warning("CLR: symbols of " + label +
                           " do not match the assembly; loading it without symbols");
    }
  }

  // The location's folder is where references are probed.
  MonoAssembly* assembly = mono_assembly_load_from_full(opened, location.c_str(), &status, /*refonly=*/0);
  const bool reused = assembly != nullptr && mono_assembly_get_image(assembly) != opened;
  mono_image_close(opened);  // a loaded assembly keeps its own reference
  if (assembly == nullptr)
    throw ClrError("cannot load assembly " + label + ": " + mono_image_strerror(status));
  if (reused) {
    throw ClrError("assembly " + label + " is already loaded in CLR domain " + friendlyName_ +
                   "; load changed code into a new domain");
  }
  ClrAssembly loaded(domain_, assembly, hasSymbols);
  assemblies_.push_back(loaded);
  methods_.Clear();  // a type that was absent may be here now
  return loaded;
}

ClrAssembly ClrDomain::LoadAssemblyFile(const std::filesystem::path& path) {
  const auto image = ReadBytes(path);
  if (!image) throw ClrError("cannot read assembly " + path.string());
  std::vector<std::uint8_t> symbols;
  if (ClrRuntime::KeepsSymbols()) {
    std::filesystem::path pdb = path;
    pdb.replace_extension(".pdb");
    for (const auto& candidate : {std::filesystem::path(path.string() + ".mdb"), pdb}) {
      if (auto bytes = ReadBytes(candidate)) {
        symbols = std::move(*bytes);
        break;
      }
    }
  }
  return Load(path.filename().string(), *image, symbols, std::filesystem::absolute(path));
}

ClrType ClrDomain::FindType(std::string_view fullName) const {
  for (const ClrAssembly& assembly : assemblies_) {
    if (ClrType type = assembly.FindType(fullName)) return type;
  }
  return {};
}

ClrMethod ClrDomain::FindMethod(std::string_view typeName, std::string_view name, int paramCount) const {
  const ClrMethodCache::Name key{typeName, name, paramCount};
  if (const ClrMethod* known = methods_.Find(key)) return *known;
  const ClrType type = FindType(typeName);
  return methods_.Remember(key, type ? type.FindMethod(name, paramCount) : ClrMethod());
}

}  // namespace quarle::engine
