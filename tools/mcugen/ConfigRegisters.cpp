// Configuration registers of a device, their fields and settings, from the options of its header.
#include <algorithm>
#include <array>
#include <map>
#include <span>
#include <string_view>

#include "platform/Text.h"
#include "tools/mcugen/DeviceModel.h"

namespace vel {

namespace {

struct TFieldDescription {
  std::string_view Key;
  std::string_view Description;
};

// The fields whose settings the IDE picks by default rules on their description: their texts
// stay these whatever a header says.
constexpr std::array<TFieldDescription, 9> RuleDescriptions{{
    {.Key = "FOSC", .Description = "Oscillator Selection bits"},
    {.Key = "OSC", .Description = "Oscillator Selection bits"},
    {.Key = "WDTE", .Description = "Watchdog Timer Enable bit"},
    {.Key = "WDT", .Description = "Watchdog Timer Enable bit"},
    {.Key = "WDTEN", .Description = "Watchdog Timer Enable bit"},
    {.Key = "LVP", .Description = "Low-Voltage Programming Enable bit"},
    {.Key = "PLLEN", .Description = "PLL Enable bit"},
    {.Key = "CFGPLLEN", .Description = "PLL Enable bit"},
    {.Key = "XINST", .Description = "Extended Instruction Set Enable bit"},
}};

// The keys of 14-bit devices that no gputils header describes (only PIC18 headers list their
// keys' texts, and those naming a number are not shared). None starts as a default rule's
// text does.
constexpr std::array<TFieldDescription, 28> Pic16Descriptions{{
    {.Key = "PWRTE", .Description = "Power-up Timer Enable bit"},
    {.Key = "WRT", .Description = "Flash Memory Self-Write Protection bits"},
    {.Key = "WRTEN", .Description = "Flash Memory Write Protection bits"},
    {.Key = "CLKOUTEN", .Description = "Clock Out Enable bit"},
    {.Key = "LPBOR", .Description = "Low-Power Brown-out Reset Enable bit"},
    {.Key = "LPBOREN", .Description = "Low-Power Brown-out Reset Enable bit"},
    {.Key = "BOR4V", .Description = "Brown-out Reset Voltage Selection bit"},
    {.Key = "BODENV", .Description = "Brown-out Detect Voltage bits"},
    {.Key = "BORSEN", .Description = "Brown-out Reset Software Enable bit"},
    {.Key = "PPS1WAY", .Description = "Peripheral Pin Select One-Way Control bit"},
    {.Key = "VCAPEN", .Description = "Voltage Regulator Capacitor Enable bits"},
    {.Key = "ZCDDIS", .Description = "Zero-Cross Detect Disable bit"},
    {.Key = "nZCD", .Description = "Zero-Cross Detect Disable bit"},
    {.Key = "WDTCWS", .Description = "WDT Window Select bits"},
    {.Key = "WDTCPS", .Description = "WDT Period Select bits"},
    {.Key = "WDTCCS", .Description = "WDT Input Clock Selector bits"},
    {.Key = "IOSCFS", .Description = "Internal Oscillator Frequency Select bit"},
    {.Key = "USBLSCLK", .Description = "USB Low-Speed Clock Selection bit"},
    {.Key = "PLLMULT", .Description = "PLL Multiplier Selection bit"},
    {.Key = "FOSC0", .Description = "Oscillator Mode Selection bit"},
    {.Key = "FEXTOSC", .Description = "External Oscillator Mode Selection bits"},
    {.Key = "RSTOSC", .Description = "Power-up Default Value for COSC bits"},
    {.Key = "CSWEN", .Description = "Clock Switch Enable bit"},
    {.Key = "CCPMX", .Description = "CCP1 Pin Selection bit"},
    {.Key = "CCP2MX", .Description = "CCP2 Pin Selection bit"},
    {.Key = "WURE", .Description = "Wake-up and Reset Enable bit"},
    {.Key = "MPEEN", .Description = "Memory Parity Error Enable bit"},
    {.Key = "DP", .Description = "Data Code Protection bit"},
}};

const std::string_view* Given(std::span<const TFieldDescription> table, std::string_view key) {
  for (const TFieldDescription& d : table) {
    if (d.Key == key) return &d.Description;
  }
  return nullptr;
}

// A rule's text, else the header's own, else the one other headers give the key, else a 14-bit
// key's text; the key itself when none describes it.
std::string FieldDescription(const std::string& key, const TFieldTexts& own, const TFieldTexts& shared) {
  if (const std::string_view* text = Given(RuleDescriptions, key)) return std::string(*text);
  for (const TFieldTexts* texts : {&own, &shared}) {
    if (const auto found = texts->find(key); found != texts->end()) return found->second;
  }
  if (const std::string_view* text = Given(Pic16Descriptions, key)) return std::string(*text);
  return key;
}

std::vector<std::string> Tokens(std::string_view name) {
  std::vector<std::string> tokens;
  std::size_t start = 0;
  for (std::size_t end; (end = name.find('_', start)) != std::string_view::npos; start = end + 1)
    tokens.emplace_back(name.substr(start, end - start));
  tokens.emplace_back(name.substr(start));
  return tokens;
}

// An option's field key and setting name: "_FOSC_HS" is FOSC = HS; the older "_HS_OSC" and
// "_MC_MODE" are OSC = HS and MODE = MC. PIC18 options end with their register's suffix ("_OSC_HS_1H"), which
// is dropped.
struct TOptionName {
  std::string Key;
  std::string Setting;
  bool Suffixed = false;
};

TOptionName SplitOptionName(std::string_view name, const std::vector<std::string>& suffixes) {
  if (name.starts_with('_')) name.remove_prefix(1);
  bool suffixed = false;
  for (const std::string& suffix : suffixes) {
    const std::string tail = Joined("_", suffix);
    if (!suffix.empty() && name.size() > tail.size() && name.ends_with(tail) &&
        name.substr(0, name.size() - tail.size()).find('_') != std::string_view::npos) {
      name.remove_suffix(tail.size());
      suffixed = true;
      break;
    }
  }
  std::vector<std::string> tokens = Tokens(name);
  if (tokens.size() == 2 && (tokens[1] == "OSC" || tokens[1] == "MODE"))
    return {.Key = tokens[1], .Setting = tokens[0], .Suffixed = suffixed};
  TOptionName split{.Key = tokens[0], .Setting = {}, .Suffixed = suffixed};
  for (std::size_t i = 1; i < tokens.size(); ++i) split.Setting += (i > 1 ? "_" : "") + tokens[i];
  return split;
}

struct TNamedOption {
  const TConfigOption* Option;
  TOptionName Name;
};

// One field from options of one key, aliases already gone. The mask holds the bits where
// their values differ; a lone option covers the bits it clears.
std::optional<TConfigField> FieldOf(const std::vector<TNamedOption>& options, int64_t width,
                                    const TFieldTexts& own, const TFieldTexts& shared) {
  const int64_t first = options.front().Option->Value;
  int64_t mask = 0;
  for (const TNamedOption& o : options) mask |= (o.Option->Value ^ first) & width;
  if (options.size() == 1) mask = width & ~first;
  if (mask == 0) return std::nullopt;
  const std::string& key = options.front().Name.Key;
  TConfigField field{
      .Key = key, .Description = FieldDescription(key, own, shared), .Mask = mask, .Settings = {}};
  for (const TNamedOption& o : options) {
    field.Settings.push_back({.Name = o.Name.Setting,
                              .Value = o.Option->Value & mask,
                              .Description = o.Option->Comment.empty() ? o.Name.Setting : o.Option->Comment});
  }
  return field;
}

// The fields of one block: a name without a field (_INTOSCIO, _1K) is a shorthand and dropped;
// options of one value are aliases (_FOSC_LP, _LP_OSC), of which the first stands, or on PIC18
// the first with its register's suffix (_MODE_MPB_3L beside _MPB_MODE). The options left form
// one field per run of the same key: old headers put several fields in one block.
void AddFields(TConfigRegister& reg, const std::vector<TConfigOption>& block,
               const std::vector<std::string>& suffixes, int64_t width, const TFieldTexts& own,
               const TFieldTexts& shared) {
  std::vector<TNamedOption> options;
  for (const TConfigOption& option : block) {
    TOptionName name = SplitOptionName(option.Name, suffixes);
    if (name.Setting.empty()) continue;
    auto alias = std::find_if(options.begin(), options.end(),
                              [&](const TNamedOption& o) { return o.Option->Value == option.Value; });
    if (alias == options.end())
      options.push_back({&option, name});
    else if (name.Suffixed && !alias->Name.Suffixed)
      *alias = {&option, name};
  }
  std::vector<TNamedOption> run;
  for (std::size_t i = 0; i <= options.size(); ++i) {
    if (!run.empty() && (i == options.size() || options[i].Name.Key != run.front().Name.Key)) {
      if (std::optional<TConfigField> field = FieldOf(run, width, own, shared)) reg.Fields.push_back(*field);
      run.clear();
    }
    if (i < options.size()) run.push_back(options[i]);
  }
}

// "CONFIG2H" -> 0x300003: the address the older PIC18 headers name by number ("_CONFIG3").
int64_t Pic18ConfigAddress(std::string_view section) {
  if (!section.starts_with("CONFIG") || section.size() < 8) return -1;
  const char half = section.back();
  if (half != 'L' && half != 'H') return -1;
  int64_t number = 0;
  for (char c : section.substr(6, section.size() - 7)) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number == 0 ? -1 : 0x300000 + 2 * (number - 1) + (half == 'H' ? 1 : 0);
}

std::string SuffixOf(std::string_view name) {
  return name.starts_with("CONFIG") ? std::string(name.substr(6)) : std::string();
}

}  // namespace

std::vector<TConfigRegister> ConfigRegistersOf(const TProcessorHeader& header, TDeviceFamily family,
                                               const TFieldTexts& shared) {
  const bool pic18 = family == TDeviceFamily::PIC18;
  const int64_t width = pic18 ? 0xFF : 0x3FFF;
  std::vector<TConfigRegister> registers;
  for (const TEquate& e : header.ConfigRegisters) {
    TConfigRegister reg{.Key = e.Name, .Address = e.Value, .UnusedMask = 0, .Fields = {}};
    for (const TConfigOptions& section : header.ConfigOptions) {
      if (section.Register != e.Name && !(pic18 && Pic18ConfigAddress(section.Register) == e.Value)) continue;
      std::vector<std::string> suffixes;
      if (pic18) suffixes = {SuffixOf(section.Register), SuffixOf(e.Name)};
      for (const std::vector<TConfigOption>& block : section.Blocks)
        AddFields(reg, block, suffixes, width, header.FieldTexts, shared);
    }
    int64_t covered = 0;
    for (const TConfigField& field : reg.Fields) covered |= field.Mask;
    reg.UnusedMask = width & ~covered;
    registers.push_back(reg);
  }
  return registers;
}

// Per key the text most headers give it; of texts given equally often, the first in order. A
// text that names a number ("Code Protect 00000-03FFF", "Block 0") belongs to its device.
TFieldTexts CommonFieldTexts(const std::vector<TProcessorHeader>& headers) {
  std::map<std::string, std::map<std::string, int>> counts;
  for (const TProcessorHeader& header : headers) {
    for (const auto& [key, text] : header.FieldTexts) {
      if (std::none_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        ++counts[key][text];
    }
  }
  TFieldTexts common;
  for (const auto& [key, texts] : counts) {
    const auto most = std::max_element(texts.begin(), texts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    common[key] = most->first;
  }
  return common;
}

}  // namespace vel
