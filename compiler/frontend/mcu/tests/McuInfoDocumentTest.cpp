// The configuration block read by the scanner against pugi's reading of the whole file.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/mcu/McuInfoDocument.h"
#include "platform/FileNames.h"

namespace vel {
namespace {

namespace fs = std::filesystem;

// The process id in the name keeps test processes that run at the same time apart. Within one
// process the same name gives the same path, so a test that writes twice overwrites its own file.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / ("vel_mcudoc_" + std::to_string(::getpid()) + "_" + name);
}

void WriteFile(const fs::path& path, const std::string& text) {
  // Binary mode keeps the "\r\n" of one block as written. The unnamed stream is closed at the end
  // of the statement, so the text is on disk before a reader opens it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ostringstream text;
  text << std::ifstream(path, std::ios::binary).rdbuf();
  return text.str();
}

// What the loader read before: pugi's default parse of the whole file.
struct TReading {
  bool Loaded = false;
  std::vector<std::string> Addresses;
  std::string After;  // the text of the element after the block

  bool operator==(const TReading&) const = default;
};

// A failed parse returns with Addresses and After empty, so two readers that both refuse a text
// compare equal however far each of them got.
TReading ByPugi(const std::string& text) {
  pugi::xml_document document;
  TReading reading;
  reading.Loaded = static_cast<bool>(document.load_string(text.c_str()));
  if (!reading.Loaded) return reading;
  const pugi::xml_node root = document.document_element();
  // A missing CFG or CFGBITS gives a null node whose children are null too, so the loop simply
  // does not run. Text nodes among the siblings have no WADDR child and are passed over.
  for (pugi::xml_node word = root.child("CFG").child("CFGBITS").first_child(); word;
       word = word.next_sibling()) {
    // Takes the first WADDR of each word: two of them holding 1 and 2 add just "1". A WADDR
    // without text still adds an empty string, while a word without WADDR adds nothing.
    if (const pugi::xml_node address = word.child("WADDR"))
      reading.Addresses.emplace_back(address.text().get());
  }
  // Shows that reading went on at the right place behind the block, which the addresses alone
  // could not.
  reading.After = root.child("EEPROM").text().get();
  return reading;
}

TReading ByDocument(const fs::path& path) {
  TMcuDocument document;
  TReading reading;
  reading.Loaded = document.Load(path.string());
  if (!reading.Loaded) return reading;
  reading.Addresses = document.ConfigAddresses();
  reading.After = document.Root().child("EEPROM").text().get();
  return reading;
}

// Puts fifteen blocks into six frames, 90 texts in all, and expects both readers to agree on each.
// Loaded is part of the comparison, so a malformed text must be refused by both.
TEST(McuDocument, ConfigBlockReadsAsPugiReadsTheWholeFile) {
  const std::string word =
      "<CFGBITS0><SKEY>CONFIG1</SKEY><WADDR>$2007</WADDR><SDESC>a &lt; b</SDESC></CFGBITS0>";
  const std::vector<std::string> blocks = {
      "<CFGBITS><COUNT>2</COUNT>\n  " + word + "\n  <CFGBITS1><WADDR>$2008</WADDR></CFGBITS1></CFGBITS>",
      // a word without WADDR, a WADDR without text, blank text before an element and the text
      "<CFGBITS><A><X>1</X></A><B><WADDR></WADDR></B><C><WADDR> \n<Y>2</Y> $30 </WADDR></C>text</CFGBITS>",
      // only a word's first WADDR and the first CFGBITS count; deep nesting
      "<CFGBITS><A><WADDR>1</WADDR><WADDR>2</WADDR></A></CFGBITS><CFGBITS><B><WADDR>3</WADDR></B></CFGBITS>",
      "<CFGBITS><A><WADDR>1</WADDR><B><C><D><E><F><G><H><I><J><K><L><M><N><O><P><Q><R>x</R></Q></P></O></N></"
      "M>"
      "</L></K></J></I></H></G></F></E></D></C></B></A></CFGBITS>",
      // what the scanner leaves to pugi: comments, CDATA, references, attributes, empty tags, other names
      "<CFGBITS><A><!-- c --><WADDR>1</WADDR></A></CFGBITS>",
      "<CFGBITS><A><WADDR><![CDATA[$5]]></WADDR></A></CFGBITS>",
      "<CFGBITS><A><WADDR>&#36;300001</WADDR></A></CFGBITS>",
      "<CFGBITS n=\"1\"><A><WADDR>1</WADDR></A></CFGBITS>",
      "<CFGBITS><A/><B><WADDR>2</WADDR></B></CFGBITS>",
      "<CFGBITS><A-B><WADDR>2</WADDR></A-B></CFGBITS>",
      "<CFGBITS><A>\r\n<WADDR>2</WADDR></A></CFGBITS>",
      // malformed: mismatched, unclosed, a stray end tag
      "<CFGBITS><A><WADDR>1</WADDR></B></CFGBITS>",
      "<CFGBITS><A><WADDR>1</WADDR></A>",
      "</CFGBITS>",
      "<CFGBITS><A><WADDR>1</WADDR></A></CFGBITS></CFG><CFG>",
  };
  // In the frame with ICD the block lies one level too deep. For a well-formed block the expected
  // address is then 9, from the root's own CFG, and none of the block's addresses may show up.
  const std::vector<std::pair<std::string, std::string>> frames = {
      {"<ROM>1</ROM><CFG>", "</CFG><EEPROM>7</EEPROM>"},
      // a <CFG> in a comment or inside another element first; no CFG; a bad end after the block
      {"<!-- <CFG> --><CFG>", "</CFG><EEPROM>7</EEPROM>"},
      {"<ICD><CFG>", "</CFG></ICD><CFG><CFGBITS><W><WADDR>9</WADDR></W></CFGBITS></CFG><EEPROM>7</EEPROM>"},
      {"<NOCFG>", "</NOCFG><EEPROM>7</EEPROM>"},
      {"<CFG>", "</CFG><EEPROM>7</EEPROM></MCU_DEFINITION>"},
      {"<CFG>", "</CFG><EEPROM>a &amp; b</EEPROM>"},
  };
  const fs::path path = TempFile("block.vdev");
  for (const auto& [before, after] : frames) {
    for (const std::string& block : blocks) {
      const std::string text =
          "<?xml version=\"1.0\"?>\n<MCU_DEFINITION>" + before + block + after + "</MCU_DEFINITION>";
      // The whole text goes into the failure message, since the file itself is overwritten by the
      // next combination.
      SCOPED_TRACE(text);
      WriteFile(path, text);
      EXPECT_EQ(ByDocument(path), ByPugi(text));
    }
  }
  fs::remove(path);
}

TEST(McuDocument, ChildFindsWhatTheRootsChildFinds) {
  const fs::path path = TempFile("children.vdev");
  WriteFile(path, "<R>text<A>1</A><B/><A>2</A><!--c--><C>3</C>more<B>4</B><CFG><CFGBITS/></CFG></R>");
  TMcuDocument document;
  ASSERT_TRUE(document.Load(path.string()));
  // "A" occurs twice, so the first must win; "B" first occurs as an empty tag, with a later one
  // that has text; "D" does not occur.
  for (const char* name : {"A", "B", "C", "CFG", "D", ""}) {
    SCOPED_TRACE(name);
    // Node equality in pugi is identity: both calls must return the very same node, not just one
    // with equal text.
    EXPECT_EQ(document.Child(name), document.Root().child(name));
  }
  fs::remove(path);
}

// Every field the loader sets, as text.
std::string Describe(const TMcuInfoPIC& mcu) {
  // The caller compares two of these strings, so a loaded field that is not written here goes
  // unchecked.
  std::ostringstream out;
  // Each list gets a labelled line even when it is empty, so a range that lands in the wrong list
  // changes the text.
  const auto ranges = [&](const char* name, const auto& list) {
    out << name << ":";
    for (const auto& range : list) out << " " << range.RangeStart << "-" << range.RangeEnd;
    out << "\n";
  };
  const auto vectors = [&](const std::vector<TMcuVector>& list) {
    for (const TMcuVector& vector : list) out << " " << vector.Name << "@" << vector.Address;
    out << "\n";
  };
  out << mcu.ErrorCount << " " << mcu.Loaded << " " << mcu.CallStackDepth << " " << mcu.HwBreakpoints << " "
      << mcu.IcdStartAddress << " " << mcu.IcdInfoComplete << " " << mcu.HasEeprom << " " << mcu.HasConfig
      << "\n";
  ranges("rom", mcu.RomRanges);
  ranges("ram", mcu.RamRanges);
  ranges("sfr", mcu.SfrRanges);
  ranges("rx", mcu.RxRanges);
  ranges("banks", mcu.Banks);
  for (const TRangeArray& excluded : mcu.Excluded) ranges("excluded", excluded);
  ranges("eeprom config", std::vector<TRange>{mcu.EepromRange, mcu.ConfigRange});
  vectors(mcu.Vectors);
  out << mcu.LibraryFiles.Text() << mcu.SystemLibraryFiles.Text() << mcu.SystemLibraryAliases.Text();
  for (const TLibraryAlias& alias : mcu.GetLibraryAliases())
    out << alias.Alias << "=" << alias.FileIndex << "\n";
  // The family's own fields are reachable only through the derived type; the cast gives null for a
  // description of another type and the part is skipped.
  if (const auto* pic16 = dynamic_cast<const TMcuInfoPIC16*>(&mcu)) {
    out << pic16->VectorSpacing << "\n";
    ranges("icd", pic16->IcdExcluded);
    for (const TMappedMemorys& group : pic16->MappedGroups) {
      out << "mapped:";
      for (const TMappedMemory& item : group.Items)
        out << " " << item.Range.RangeStart << "-" << item.Range.RangeEnd;
      out << "\n";
    }
  }
  if (const auto* pic18 = dynamic_cast<const TMcuInfoPIC18*>(&mcu)) {
    out << pic18->VectorSpacing << " " << pic18->GprEnd << "\n";
    ranges("icd", pic18->IcdExcluded);
    ranges("access", std::vector<TRange>{pic18->AccessLow, pic18->AccessHigh});
    vectors(pic18->MivtVectors);
  }
  return out.str();
}

// A comment in the block leaves pugi's tree as it is but makes the loader parse the whole file.
TEST(McuDocument, EveryDefinitionLoadsAsWhenParsedWhole) {
  const std::string defs = VEL_BIN_DIR "/Defs/";
  int count = 0;
  int configured = 0;
  for (const auto& entry : fs::directory_iterator(defs)) {
    if (entry.path().extension() != ".vdev") continue;
    const std::string device = ExtractBareFileName(entry.path().string());
    SCOPED_TRACE(device);
    std::string text = ReadFile(entry.path());
    const std::size_t cfg = text.find("<CFG>");
    ASSERT_NE(cfg, std::string::npos);
    // 5 is the length of "<CFG>", so the comment lands directly behind the tag, inside the
    // element.
    text.insert(cfg + 5, "<!---->");
    const fs::path whole = TempFile(device + ".vdev");
    WriteFile(whole, text);
    // Both descriptions are created from the same device name, so a difference can come only from
    // the files they load.
    std::unique_ptr<TMcuInfoPIC> scanned = CreateMcuInfo(device);
    std::unique_ptr<TMcuInfoPIC> parsed = CreateMcuInfo(device);
    EXPECT_TRUE(scanned->LoadFromFile(entry.path().string()));
    EXPECT_TRUE(parsed->LoadFromFile(whole.string()));
    EXPECT_EQ(Describe(*scanned), Describe(*parsed));
    fs::remove(whole);
    ++count;
    configured += scanned->HasConfig ? 1 : 0;
  }
  // Guards against a folder with few definitions, where the loop would pass having compared next
  // to nothing.
  EXPECT_GT(count, 500);
  // Ensures the configuration was really read for most devices: with 501 files, at least 251 must
  // have one.
  EXPECT_GT(configured, count / 2);
}

}  // namespace
}  // namespace vel
