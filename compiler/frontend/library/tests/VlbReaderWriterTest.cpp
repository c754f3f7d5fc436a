/*
 * Checks the library writer and reader against each other. Most tests fill the fixture's symbol
 * lists, let WriteLibrary turn them into records and a file, read that back with TVlbReader and
 * compare the result, or look at the records kept in Written. Others cover name lists with
 * deferred symbols, the debug file and the model cache, which shares one parsed file between
 * loads. The last tests build records by hand to get shapes that the fixture does not write.
 * Symbols refer to each other by library index, given in written order, and an alias must link to
 * an earlier one.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/frontend/library/VlbDataNames.h"
#include "compiler/frontend/library/VlbModelCache.h"
#include "compiler/frontend/library/VlbReader.h"
#include "compiler/frontend/library/VlbWriter.h"
#include "compiler/frontend/library/tests/SameSymbol.h"
#include "compiler/frontend/mcu/McuInfo.h"
#include "compiler/frontend/symbols/MyHashedStringList.h"
#include "platform/IntObject.h"

namespace vel {
namespace {

using K = TSymbolTypeKind;

// Builds a unit's symbol tables, writes them as the compiler does and reads them back.
class VlbRoundTrip : public ::testing::Test {
 protected:
  // FOwned keeps the symbol until the test ends, and the returned pointer stays valid when that
  // vector grows, since the symbol itself lives on the heap. Kind and type kind are set before
  // UpdateStorageType, which takes its input from the symbol. The source name has to match the one
  // WriteLibrary puts in its list.
  TSymbol* Make(std::string name, K type, int32_t size, TSymbolKind kind = TSymbolKind::_skVariable) {
    FOwned.push_back(std::make_unique<TSymbol>());
    TSymbol* s = FOwned.back().get();
    s->Name = name;
    s->AsmName = name.empty() ? "" : "_" + name;
    s->SetKind(kind);
    s->TypeKind = type;
    UpdateStorageType(*s);
    s->Size = size;
    s->DeclFile = "unit1.vrsc";
    s->DeclLine = 7;
    s->DeclColumn = 3;
    return s;
  }
  // An unnamed symbol that serves as a type in another symbol's TypeLink.
  TSymbol* Type(K type, int32_t size) { return Make("", type, size, TSymbolKind::_skNone); }
  // The result type is void until a test replaces TypeLink. The routine is public, so LoadSymbols
  // lists it.
  TSymbol* Routine(std::string name, int32_t address) {
    TSymbol* r = Make(name, K::_tkFunction, 0, TSymbolKind::_skFunction);
    r->FuncPart = std::make_unique<TFuncContent>();
    r->TypeLink = Type(K::_tkVoid, 0);
    r->Address = address;
    r->IsPublic = true;
    return r;
  }
  // Array and record constants pass 0 as the value and get their data through InitValues.
  TSymbol* Constant(std::string name, K type, int32_t size, int64_t value) {
    TSymbol* c = Make(name, type, size, TSymbolKind::_skConstant);
    c->Value = value;
    c->IsPublic = true;
    return c;
  }
  // An unnamed item for the InitValues of a constant.
  TSymbol* Literal(K type, int32_t size, int64_t value) {
    TSymbol* l = Make("", type, size, TSymbolKind::_skLiteralConstant);
    l->Value = value;
    return l;
  }
  // Makes `s` an array low..high of `element`.
  static void SetArray(TSymbol* s, int32_t low, int32_t high, TSymbol* element) {
    // The size of the symbol stays as Make set it, so the caller has to pass one that fits: bounds
    // 1 and 3 with one-byte elements need 3.
    s->ArrayPart = std::make_unique<TArrayContent>();
    s->ArrayPart->SetLow(low);
    s->ArrayPart->SetHigh(high);
    s->TypeLink = element;
  }
  // The size is the sum of the members' sizes without padding, so these must be set first: two
  // 2-byte integers make 4.
  TSymbol* RecordType(std::string name, std::vector<TSymbol*> members) {
    TSymbol* t = Make(name, K::_tkRecord, 0, TSymbolKind::_skType);
    t->Members = std::make_shared<TSymbolList>(members);
    for (TSymbol* m : members) t->Size += m->Size;
    t->IsPublic = true;
    return t;
  }

  // Writes in the compiler's order and saves; returns the path.
  std::string WriteLibrary() {
    // BuildSymbolRecords comes first because it numbers the symbols, and the call records refer to
    // those numbers. InsertNameRecords follows the other writer steps, as it puts the source and
    // library names in front of the records already made.
    TVLBFile model;
    model.Name = "unit1.vlb";
    TVlbWriter writer;
    writer.Model = &model;
    TStringList sources;
    sources.Add("unit1.vrsc");
    writer.SetSourceNames(&sources);
    writer.LibraryNames.Add("system.vlb");
    writer.BuildSymbolRecords(Types, Globals, Routines);
    writer.WriteExterns(Externs);
    writer.WriteCallRecords(Routines, Externs, AddressTaken);
    writer.WriteRoutineOrigins(Origins);
    writer.InsertNameRecords();
    model.AddGeneralInfo({.Kind = 0, .Value = 0, .Text = "P16F877A"});
    // The writer's Model pointer now refers to the emptied local, so the writer must not be used
    // after this line.
    Written = std::move(model);
    // The name comes from the test alone, so a second call in one test overwrites the first file.
    const auto path =
        (std::filesystem::temp_directory_path() /
         ("vel_rw_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".vlb"))
            .string();
    EXPECT_EQ(Written.SaveToFile(path), 0);
    return path;
  }

  // Reads into the fixture's lists; a test that loads twice clears ReadSymbols in between.
  int Load(TVlbReader& reader, const std::string& path) {
    reader.SetTargetLists(&ReadSymbols, &ReadExterns, &ReadTypeNames, nullptr);
    return reader.LoadLibrary(path);
  }

  // Gives the first match or null. Parameters and locals are in the list too, so their names must
  // not hide a global that a test looks for.
  TSymbol* Found(std::string_view name) {
    for (TSymbol* s : ReadSymbols)
      if (s->Name == name) return s;
    return nullptr;
  }

  // Owns the symbols made by hand; the input lists below hold bare pointers to them.
  std::vector<std::unique_ptr<TSymbol>> FOwned;
  TSymbolList Types, Globals, Routines, Externs, AddressTaken;
  TStringList Origins;
  TVLBFile Written;
  // Owns the symbols that the readers make. The lists below it and the tests' readers rely on it,
  // so it has to live longer than they do.
  TSymbolOwnerList ReadOwner;
  TSymbolList ReadSymbols, ReadExterns;
  TStringList ReadTypeNames;
};

// Mixes records, arrays, a pointer, a bit, constants, routines with parameters and locals, an
// interrupt and an extern in one library, so that an index counted wrongly for one of them shows
// up in the others.
TEST_F(VlbRoundTrip, SymbolTablesSurviveWriteSaveLoadRead) {
  TSymbol* x = Make("X", K::_tkInteger, 2);
  TSymbol* y = Make("Y", K::_tkInteger, 2);
  TSymbol* point = RecordType("TPoint", {x, y});
  Types = {point};

  TSymbol* p = Make("P", K::_tkRecord, 4);
  p->TypeLink = point;
  p->Address = 0x20;
  p->IsPublic = true;
  TSymbol* q = Make("Q", K::_tkRecord, 4);
  q->TypeLink = point;
  q->Volatile = true;
  TSymbol* arr = Make("Arr", K::_tkArray, 3);
  SetArray(arr, 1, 3, Type(K::_tkByte, 1));
  TSymbol* ptr = Make("Ptr", K::_tkPointer, 2);
  ptr->IsPointer = true;
  ptr->TypeLink = Type(K::_tkWord, 2);
  TSymbol* flag = Make("Flag", K::_tkSbit, 1);
  flag->BitNumber = 3;
  flag->Address = 3;
  // The three constants test width and sign: two bytes, one byte that holds -5 as 0xFB, and four
  // bytes for -100000, which does not fit in two.
  TSymbol* cw = Constant("Cw", K::_tkWord, 2, 0x1234);
  TSymbol* cs = Constant("Cs", K::_tkShort, 1, -5);
  TSymbol* cl = Constant("Cl", K::_tkLongint, 4, -100000);
  TSymbol* cbytes = Constant("CBytes", K::_tkArray, 6, 0);
  SetArray(cbytes, 0, 5, Type(K::_tkByte, 1));
  cbytes->InitValues = std::make_unique<TSymbolList>();
  // Six bytes take more than one 4-byte data record, so the reader has to go on from the first
  // record to the second.
  for (int i = 0; i < 6; ++i) cbytes->InitValues->push_back(Literal(K::_tkByte, 1, 10 + i));
  TSymbol* crec = Constant("CRec", K::_tkRecord, 4, 0);
  crec->TypeLink = point;
  crec->InitValues = std::make_unique<TSymbolList>(
      TSymbolList{Literal(K::_tkInteger, 2, -2), Literal(K::_tkInteger, 2, 300)});
  Globals = {p, q, arr, ptr, flag, cw, cs, cl, cbytes, crec};

  TSymbol* add = Routine("Add", 0x100);
  add->TypeLink = Type(K::_tkByte, 1);
  add->FuncPart->FsrMask = 5;
  add->FuncPart->UsesProduct = true;
  add->FuncPart->RxMask = 0x0F;
  add->Value = -7;
  TSymbol* a = Make("a", K::_tkByte, 1);
  TSymbol* b = Make("b", K::_tkWord, 2);
  b->ByReference = true;
  b->TypeLink = Type(K::_tkWord, 2);
  TSymbol* t = Make("t", K::_tkWord, 2);
  add->FuncPart->Params->assign({a, b});
  add->FuncPart->Locals->assign({t});
  TSymbol* isr = Routine("Isr", 4);
  isr->FuncPart->InterruptLevel = 1;
  // Needs more than 16 bits, so an address cut to two bytes would not come back.
  isr->FuncPart->VectorAddress = 0x12345;
  isr->FuncPart->ContextSave = 3;
  TSymbol* mainRoutine = Routine("main", 0x200);
  Routines = {add, isr, mainRoutine};
  TSymbol* delay = Make("Delay_ms", K::_tkFunction, 0, TSymbolKind::_skFunction);
  // Externs are numbered by the complement of their position. The first is ~0 = -1, so extern
  // numbers are negative and cannot clash with symbol indexes, which start at 0.
  delay->LibIndex = ~0;
  Externs = {delay};
  // The order of these calls becomes the order of main's call list: 10 for Add, then ~0 for the
  // extern. CallArgSizes has one entry for each of the two.
  mainRoutine->AddReferencedItem(add);
  mainRoutine->AddReferencedItem(delay);
  mainRoutine->FuncPart->CallArgSizes->assign({0, 2});
  AddressTaken = {add};
  Origins.AddObject("Isr", IntToObject(4));

  const std::string path = WriteLibrary();
  // Globals take 0..9, Add 10 with parameters 11, 12 and local 13, Isr 14, main 15.
  EXPECT_EQ(add->LibIndex, 10);
  EXPECT_EQ(b->LibIndex, 12);
  EXPECT_EQ(t->LibIndex, 13);
  EXPECT_EQ(isr->LibIndex, 14);
  EXPECT_EQ(mainRoutine->LibIndex, 15);

  TVlbReader reader(ReadOwner);
  ASSERT_EQ(Load(reader, path), 0);
  EXPECT_EQ(reader.MismatchCount, 0);
  // Ten globals, three routines, two parameters and one local make 16.
  ASSERT_EQ(ReadSymbols.size(), 16u);
  EXPECT_EQ(reader.UnitNames.Count(), 1);
  EXPECT_EQ(reader.LibraryNames[0], "system.vlb");

  TSymbol* rp = Found("P");
  ASSERT_TRUE(rp && rp->TypeLink && rp->TypeLink->Members);
  EXPECT_EQ(rp->AsmName, "_P");
  EXPECT_EQ(rp->Address, 0x20);
  EXPECT_TRUE(rp->IsPublic);
  EXPECT_EQ(rp->DeclFile, "unit1.vrsc");
  EXPECT_EQ(rp->DeclLine, 7);
  EXPECT_EQ(rp->ScopeClass, TScopeClass::_scpGlobal);
  ASSERT_EQ(rp->TypeLink->Members->size(), 2u);
  EXPECT_EQ((*rp->TypeLink->Members)[1]->TypeKind, K::_tkInteger);
  EXPECT_EQ(rp->TypeLink->Size, 4);
  // One record type, read once and shared.
  EXPECT_EQ(Found("Q")->TypeLink, rp->TypeLink);
  // Q was written with its Volatile flag set; the reader also shows it as a type qualifier.
  EXPECT_EQ(Found("Q")->Qualifier, TTypeQualifier::_tqVolatile);
  ASSERT_GE(ReadTypeNames.IndexOf("TPoint"), 0);

  TSymbol* rarr = Found("Arr");
  ASSERT_TRUE(rarr->ArrayPart);
  EXPECT_EQ(rarr->ArrayPart->Low(), 1);
  EXPECT_EQ(rarr->ArrayPart->High(), 3);
  EXPECT_EQ(rarr->TypeLink->TypeKind, K::_tkByte);
  EXPECT_TRUE(Found("Ptr")->IsPointer);
  EXPECT_EQ(Found("Ptr")->TypeLink->TypeKind, K::_tkWord);
  EXPECT_EQ(Found("Flag")->BitNumber, 3);

  EXPECT_EQ(Found("Cw")->Value, 0x1234);
  EXPECT_EQ(Found("Cs")->Value, -5);
  EXPECT_EQ(Found("Cl")->Value, -100000);
  EXPECT_EQ(Found("Cw")->Kind, TSymbolKind::_skConstant);
  TSymbol* rbytes = Found("CBytes");
  ASSERT_TRUE(rbytes->InitValues);
  ASSERT_EQ(rbytes->InitValues->size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ((*rbytes->InitValues)[i]->Value, 10 + i);
  TSymbol* rrec = Found("CRec");
  ASSERT_TRUE(rrec->InitValues);
  ASSERT_EQ(rrec->InitValues->size(), 2u);
  EXPECT_EQ((*rrec->InitValues)[0]->Value, -2);
  EXPECT_EQ((*rrec->InitValues)[1]->Value, 300);

  TSymbol* radd = Found("Add");
  ASSERT_TRUE(radd && radd->FuncPart);
  EXPECT_EQ(radd->Kind, TSymbolKind::_skFunction);
  EXPECT_EQ(radd->Address, 0x100);
  EXPECT_EQ(radd->TypeLink->TypeKind, K::_tkByte);
  EXPECT_EQ(radd->FuncPart->FsrMask, 5);
  EXPECT_TRUE(radd->FuncPart->UsesProduct);
  EXPECT_EQ(radd->FuncPart->RxMask, 0x0Fu);
  EXPECT_EQ(radd->Value, -7);
  ASSERT_EQ(radd->FuncPart->Params->size(), 2u);
  EXPECT_EQ((*radd->FuncPart->Params)[0]->Name, "a");
  TSymbol* rb = (*radd->FuncPart->Params)[1];
  EXPECT_TRUE(rb->ByReference);
  ASSERT_TRUE(rb->TypeLink);
  EXPECT_EQ(rb->TypeLink->TypeKind, K::_tkWord);
  // The test set no owner on b; the reader makes the routine the owner of its parameter.
  EXPECT_EQ(rb->Owner, radd);
  ASSERT_EQ(radd->FuncPart->Locals->size(), 1u);
  EXPECT_EQ((*radd->FuncPart->Locals)[0]->Name, "t");

  TSymbol* risr = Found("Isr");
  EXPECT_EQ(risr->FuncPart->InterruptLevel, 1);
  EXPECT_EQ(risr->FuncPart->VectorAddress, 0x12345);
  EXPECT_EQ(risr->FuncPart->ContextSave, 3);
  // -1 stands for no vector address, as 0 could be a real one.
  EXPECT_EQ(Found("main")->FuncPart->VectorAddress, -1);

  const auto& calls = *Found("main")->FuncPart->Calls;
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].Index, 10);
  EXPECT_EQ(calls[1].Index, ~0);
  EXPECT_EQ((*Found("main")->FuncPart->CallArgSizes)[1], 2);
  ASSERT_EQ(ReadExterns.size(), 1u);
  EXPECT_EQ(ReadExterns[0]->AsmName, "_Delay_ms");
  // Set by the reader: the test gave the extern no storage class.
  EXPECT_EQ(ReadExterns[0]->StorageClass, TStorageClass::_scExtern);
  EXPECT_EQ(reader.AddressTaken, std::vector<int32_t>{10});
  ASSERT_EQ(reader.Origins.Count(), 1);
  EXPECT_EQ(ObjectToInt(reader.Origins.Objects(0)), 4);
  std::filesystem::remove(path);
}

// V1 and V2 share TOuter, which contains TInner, while Types stays empty. The writer has to find
// both records through the type links, write each body once and put the inner one first, so that a
// reader knows it by the time it meets the outer one.
TEST_F(VlbRoundTrip, RecordBodiesComeFirstInnerBeforeOuter) {
  TSymbol* inner = RecordType("TInner", {Make("A", K::_tkByte, 1)});
  TSymbol* innerMember = Make("In", K::_tkRecord, 1);
  innerMember->TypeLink = inner;
  TSymbol* outer = RecordType("TOuter", {innerMember, Make("B", K::_tkWord, 2)});
  TSymbol* v1 = Make("V1", K::_tkRecord, 3);
  v1->TypeLink = outer;
  TSymbol* v2 = Make("V2", K::_tkRecord, 3);
  v2->TypeLink = outer;
  Globals = {v1, v2};
  TSymbol* f = Routine("F", 0x10);
  Routines = {f};
  WriteLibrary();
  const auto& recs = Written.Symbols;
  // Name records, then exactly two bodies, the inner one first.
  ASSERT_GE(recs.size(), 4u);
  EXPECT_EQ(recs[0]->RecordKind, TVlbSymKind::SourceName);
  EXPECT_EQ(recs[1]->RecordKind, TVlbSymKind::LibraryName);
  EXPECT_EQ(recs[2]->RecordKind, TVlbSymKind::RecordBody);
  // A holds the member count of a body, 1 for TInner and 2 for TOuter, which tells the two apart
  // here.
  EXPECT_EQ(recs[2]->A, 1);
  int bodies = 0;
  int outerAt = -1;
  for (std::size_t i = 0; i < recs.size(); ++i) {
    if (recs[i]->RecordKind != TVlbSymKind::RecordBody) continue;
    ++bodies;
    if (recs[i]->A == 2) outerAt = static_cast<int>(i);
  }
  EXPECT_EQ(bodies, 2);
  EXPECT_GT(outerAt, 2);
  // The routine's result-type position follows the bodies moved in front of it.
  EXPECT_EQ(recs[f->WorkValue1 + 2]->RecordKind, TVlbSymKind::Type);
  // WorkValue1 is the position of the routine's own record, so its details stand at + 1 and its
  // result type at + 2.
  EXPECT_EQ(recs[f->WorkValue1 + 1]->RecordKind, TVlbSymKind::RoutineDetails);
}

// A data record gathers up to four bytes. An address item does not go into one, so the three bytes
// before it are closed as a short record of kind 19 with their count in P[3]. The size of C is 3 +
// 2 = 5, since a 2-byte pointer takes the last element's place.
TEST_F(VlbRoundTrip, AddressItemsCloseTheOpenDataRecord) {
  TSymbol* target = Make("Target", K::_tkByte, 1);
  target->Address = 0x30;
  TSymbol* c = Constant("C", K::_tkArray, 5, 0);
  SetArray(c, 0, 3, Type(K::_tkByte, 1));
  TSymbol* address = Literal(K::_tkPointer, 2, 0);
  address->IsPointer = true;
  address->TypeLink = target;
  c->InitValues = std::make_unique<TSymbolList>(
      TSymbolList{Literal(K::_tkByte, 1, 1), Literal(K::_tkByte, 1, 2), Literal(K::_tkByte, 1, 3), address});
  // Three bytes, then the address in the last element's place.
  Globals = {target, c};
  const std::string path = WriteLibrary();
  const auto& cv = Written.ConstVals;
  ASSERT_EQ(cv.size(), 3u);
  EXPECT_EQ(cv[0]->Kind, 19);
  EXPECT_EQ(cv[0]->P[3], 3);
  // The address item takes two records: one of kind 7 with the target's library index, then one
  // whose Kind field holds the size.
  EXPECT_EQ(cv[1]->Kind, 7);
  EXPECT_EQ(cv[1]->GetInt(), 0);  // Target's index
  EXPECT_EQ(cv[2]->Kind, 2);      // the pointer's size

  TVlbReader reader(ReadOwner);
  ASSERT_EQ(Load(reader, path), 0);
  TSymbol* rc = Found("C");
  ASSERT_TRUE(rc->InitValues);
  ASSERT_EQ(rc->InitValues->size(), 4u);
  EXPECT_EQ((*rc->InitValues)[2]->Value, 3);
  TSymbol* item = (*rc->InitValues)[3];
  EXPECT_TRUE(item->IsPointer);
  EXPECT_EQ(item->Size, 2);
  // The item links to the very symbol read for Target, not to a copy of it.
  EXPECT_EQ(item->TypeLink, Found("Target"));
  std::filesystem::remove(path);
}

// An item of storage class extern takes its bytes from the constant in Owner, starting at
// MemberOffset. Src is laid out low byte first as 44 33 22 11, so two bytes from offset 1 are 33
// 22, which read as 0x2233.
TEST_F(VlbRoundTrip, CopyItemsTakeBytesOfAnotherConstant) {
  TSymbol* source = Constant("Src", K::_tkDword, 4, 0x11223344);
  TSymbol* c = Constant("C", K::_tkArray, 4, 0);
  SetArray(c, 0, 1, Type(K::_tkWord, 2));
  TSymbol* copy = Literal(K::_tkWord, 2, 0);
  copy->StorageClass = TStorageClass::_scExtern;
  copy->Owner = source;
  copy->MemberOffset = 1;
  c->InitValues = std::make_unique<TSymbolList>(TSymbolList{Literal(K::_tkWord, 2, 7), copy});
  Globals = {source, c};
  const std::string path = WriteLibrary();
  // Src's value, then C: two data bytes closed as a short record, the copy pair.
  const auto& cv = Written.ConstVals;
  ASSERT_EQ(cv.size(), 4u);
  EXPECT_EQ(cv[1]->Kind, 19);
  EXPECT_EQ(cv[1]->P[3], 2);
  // The first record of the pair holds Src's index, 0. In the second, Kind is the number of bytes,
  // 2, and the value is the offset, 1.
  EXPECT_EQ(cv[2]->Kind, 21);
  EXPECT_EQ(cv[2]->GetInt(), 0);
  EXPECT_EQ(cv[3]->Kind, 2);
  EXPECT_EQ(cv[3]->GetInt(), 1);

  TVlbReader reader(ReadOwner);
  ASSERT_EQ(Load(reader, path), 0);
  TSymbol* rc = Found("C");
  ASSERT_TRUE(rc->InitValues);
  ASSERT_EQ(rc->InitValues->size(), 2u);
  EXPECT_EQ((*rc->InitValues)[0]->Value, 7);
  EXPECT_EQ((*rc->InitValues)[1]->Value, 0x2233);
  std::filesystem::remove(path);
}

// Bytes 1 to 4 fill one record, low byte first, as 0x04030201; 5 and 6 start another. With no
// address or copy item after them that record stays kind 6 and is not closed as a short one, so
// its kind does not tell that just two of its bytes are data.
TEST_F(VlbRoundTrip, SixByteArrayLeavesAnOpenRecordOfTwo) {
  TSymbol* c = Constant("C", K::_tkArray, 6, 0);
  c->InitValues = std::make_unique<TSymbolList>();
  for (int i = 0; i < 6; ++i) c->InitValues->push_back(Literal(K::_tkByte, 1, i + 1));
  Globals = {c};
  WriteLibrary();
  ASSERT_EQ(Written.ConstVals.size(), 2u);
  EXPECT_EQ(Written.ConstVals[0]->Kind, 6);
  EXPECT_EQ(Written.ConstVals[0]->GetInt(), 0x04030201);
  EXPECT_EQ(Written.ConstVals[1]->Kind, 6);
  EXPECT_EQ(Written.ConstVals[1]->P[1], 6);
}

// main comes first in EntryRoutines even though Isr is written before it. Two routines are called
// main but for case; the first one is taken and the second, at 0x40, is left out, so two entries
// remain.
TEST_F(VlbRoundTrip, EntryRoutinesHoldMainFirstThenInterrupts) {
  TMcuInfoPIC16 mcu;
  // The test sets no interrupt level on Isr, but places it at this vector's address, 4.
  mcu.Vectors = {{.Name = "INT", .Address = 4}};
  TSymbol* isr = Routine("Isr", 4);
  TSymbol* main1 = Routine("main", 0x20);
  TSymbol* main2 = Routine("Main", 0x40);
  main2->AsmName = "_MAIN";
  Routines = {isr, main1, main2};
  const std::string path = WriteLibrary();
  TVlbReader reader(ReadOwner);
  reader.Mcu = &mcu;
  ASSERT_EQ(Load(reader, path), 0);
  ASSERT_EQ(reader.EntryRoutines.size(), 2u);
  EXPECT_EQ(reader.EntryRoutines[0]->Address, 0x20);
  EXPECT_EQ(reader.EntryRoutines[1]->Name, "Isr");
  EXPECT_EQ(reader.EntryRoutines[1]->FuncPart->InterruptLevel, 0);
  std::filesystem::remove(path);
}

// The name lists take public symbols: H is not public and stays out, which leaves two data names.
// With the second argument true, D loses its address and reads -1, while R0, which lies in the Rx
// memory space, keeps 0x70.
TEST_F(VlbRoundTrip, LoadSymbolsFillsNameListsAndUnallocates) {
  TSymbol* rx = Make("R0", K::_tkByte, 1);
  rx->MemorySpace = TMemorySpace::_msRx;
  rx->Address = 0x70;
  rx->IsPublic = true;
  TSymbol* data = Make("D", K::_tkByte, 1);
  data->Address = 0x20;
  data->IsPublic = true;
  TSymbol* hidden = Make("H", K::_tkByte, 1);
  Globals = {rx, data, hidden};
  Types = {RecordType("TR", {Make("A", K::_tkByte, 1)})};
  Routines = {Routine("Go", 0x10)};
  const std::string path = WriteLibrary();
  TVlbReader reader(ReadOwner);
  TStringList dataNames, typeNames, routineNames;
  EXPECT_EQ(reader.LoadSymbols(path, true), 1);  // name lists are required
  reader.SetNameLists(&dataNames, &typeNames, &routineNames);
  ASSERT_EQ(reader.LoadSymbols(path, true), 0);
  ASSERT_EQ(dataNames.Count(), 2);
  EXPECT_EQ(static_cast<TSymbol*>(dataNames.Objects(0))->Address, 0x70);
  EXPECT_EQ(static_cast<TSymbol*>(dataNames.Objects(1))->Address, -1);
  EXPECT_EQ(routineNames.Count(), 1);
  EXPECT_EQ(typeNames.Count(), 1);
  std::filesystem::remove(path);
}

// Through deferring data names a plain global variable gets its symbol when first asked for,
// equal to the one read at once; a record linking to one makes it during the load.
TEST_F(VlbRoundTrip, DeferredVariablesEqualThoseReadAtOnce) {
  TSymbol* rx = Make("R0", K::_tkByte, 1);
  rx->MemorySpace = TMemorySpace::_msRx;
  rx->Address = 0x70;
  TSymbol* port = Make("Port", K::_tkByte, 1);
  port->Address = 0x06;
  port->SetVolatile(true);
  port->StorageClass = TStorageClass::_scStatic;
  // Not public, so it gets no entry in the data names, yet it is needed as the owner of Low.
  TSymbol* hidden = Make("Hidden", K::_tkWord, 2);
  hidden->Address = 0x21;
  TSymbol* ready = Make("Ready", K::_tkSbit, 1);
  ready->Owner = port;
  ready->BitNumber = 3;
  TSymbol* low = Make("Low", K::_tkByte, 1);
  low->Owner = hidden;  // made first, though not public
  low->ResultUsed = true;
  TSymbol* arr = Make("Arr", K::_tkArray, 3);  // a type part to read: read at once
  SetArray(arr, 1, 3, Type(K::_tkByte, 1));
  arr->Address = 0x30;
  TSymbol* target = Make("Target", K::_tkByte, 1);
  target->Address = 0x40;
  for (TSymbol* s : {rx, port, ready, low, arr}) s->IsPublic = true;
  Globals = {rx, port, hidden, ready, low, arr, target};
  TSymbol* go = Routine("Go", 0x10);
  go->Owner = target;  // an alias: the load makes its target
  Routines = {go};
  const std::string path = WriteLibrary();
  // Runs once with addresses kept and once with addresses taken away, as a deferred symbol must
  // follow the setting of the load that listed it.
  for (const bool unallocate : {false, true}) {
    SCOPED_TRACE(unallocate);
    // The two readers differ in the type of their data list: passing a TVlbDataNames is what makes
    // a load defer.
    TVlbReader eager(ReadOwner), late(ReadOwner);
    eager.BuildHints = late.BuildHints = false;
    TStringList eagerData, eagerTypes, eagerRoutines, lateTypes, lateRoutines;
    TVlbDataNames lateData;
    eager.SetNameLists(&eagerData, &eagerTypes, &eagerRoutines);
    late.SetNameLists(&lateData, &lateTypes, &lateRoutines);
    ASSERT_EQ(eager.LoadSymbols(path, unallocate), 0);
    ASSERT_EQ(late.LoadSymbols(path, unallocate), 0);
    EXPECT_EQ(late.MismatchCount, 0);
    // The five public globals; Hidden and Target are not among them.
    ASSERT_EQ(eagerData.Count(), 5);
    ASSERT_EQ(lateData.Count(), 5);
    ASSERT_EQ(lateRoutines.Count(), 1);
    const auto* lateGo = static_cast<const TSymbol*>(lateRoutines.Objects(0));
    ASSERT_NE(lateGo->Owner, nullptr);
    testing::ExpectSameSymbol(*lateGo->Owner, *static_cast<const TSymbol*>(eagerRoutines.Objects(0))->Owner);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(eagerData[i]);
      const auto* eagerSymbol = static_cast<const TSymbol*>(eagerData.Objects(i));
      // Objects shows an entry as it stands and gives null while its symbol is not made. The check
      // therefore has to come before Symbol is called on the entry. Making Ready also needs its
      // owner Port, but Port stands earlier in the list and has been checked by then.
      EXPECT_EQ(lateData.Objects(i) != nullptr, eagerData[i] == "Arr");
      // The assembler name has to be known for a deferred entry before its symbol is made.
      EXPECT_EQ(lateData.AsmName(i), eagerSymbol->AsmName);
      TSymbol* s = lateData.Symbol(i);
      ASSERT_NE(s, nullptr);
      // A second call must give the same symbol, or links made through the first would refer to
      // another object.
      EXPECT_EQ(lateData.Symbol(i), s);
      testing::ExpectSameSymbol(*s, *eagerSymbol);
    }
    // The owner of Ready is the object in Port's entry, not a second symbol made from the same
    // record.
    EXPECT_EQ(lateData.Symbol(lateData.IndexOf("Ready"))->Owner, lateData.Symbol(lateData.IndexOf("Port")));
  }
  // A link to a later record does not fit: read at once, it counts the same mismatch.
  low->Owner = target;
  // The indexes are now 0 for R0, 1 for Low and 2 for Target, so Low's link points forward. Low is
  // made and counted during the load, while R0 is still deferred.
  Globals = {rx, low, target};
  // Writes to the same path as before, so the one removal at the end is enough.
  const std::string forward = WriteLibrary();
  TVlbReader eager(ReadOwner), late(ReadOwner);
  eager.BuildHints = late.BuildHints = false;
  TStringList eagerData, types, routines;
  TVlbDataNames lateData;
  eager.SetNameLists(&eagerData, &types, &routines);
  ASSERT_EQ(eager.LoadSymbols(forward, false), 0);
  late.SetNameLists(&lateData, &types, &routines);
  ASSERT_EQ(late.LoadSymbols(forward, false), 0);
  EXPECT_GT(eager.MismatchCount, 0);
  EXPECT_EQ(late.MismatchCount, eager.MismatchCount);
  ASSERT_EQ(lateData.Count(), 2);
  EXPECT_EQ(lateData.Objects(0), nullptr);
  EXPECT_NE(lateData.Objects(1), nullptr);
  std::filesystem::remove(path);
}

// Data names with deferred entries answer as a hashed list filled at once with the same names:
// the latest of names equal but for case, across libraries and entries added between them.
TEST_F(VlbRoundTrip, DeferredDataNamesAnswerAsAHashedList) {
  struct TCase {
    std::vector<std::vector<std::string>> Libraries;
    std::vector<std::string> Between;  // added with a symbol after each library
  };
  // In the first case the entries are Port, PORT, Tris and port at 0 to 3, so each spelling of
  // port must give 3.
  const std::vector<TCase> cases = {
      {{{"Port", "PORT", "Tris"}}, {"port"}},
      {{{"Alpha", "Beta"}, {"BETA", "gamma", "alpha"}}, {"Gamma", "Delta"}},
      {{{"A"}, {"a"}, {"A", "B"}}, {}},
      {{{"Only"}, {"Other"}}, {"only", "ONLY"}},
  };
  for (std::size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE(c);
    TVlbReader eager(ReadOwner), late(ReadOwner);
    eager.BuildHints = late.BuildHints = false;
    TMyHashedStringList eagerData;
    TVlbDataNames lateData;
    eagerData.SetHashed(true);
    lateData.SetHashed(true);
    TStringList types, routines;
    eager.SetNameLists(&eagerData, &types, &routines);
    late.SetNameLists(&lateData, &types, &routines);
    std::vector<std::string> probes = {"Absent", ""};
    for (const auto& names : cases[c].Libraries) {
      Globals.clear();
      for (const std::string& name : names) {
        TSymbol* s = Make(name, K::_tkByte, 1);
        // The addresses differ within a library, so an entry that gets its neighbour's record is
        // noticed in the comparison at the end.
        s->Address = 0x20 + static_cast<int32_t>(Globals.size());
        s->IsPublic = true;
        Globals.push_back(s);
        probes.push_back(name);
      }
      const std::string path = WriteLibrary();
      ASSERT_EQ(eager.LoadSymbols(path, false), 0);
      ASSERT_EQ(late.LoadSymbols(path, false), 0);
      // The file is gone before the deferred symbols are asked for, and the same reader goes on to
      // the next library. What a deferred entry needs must therefore stay in memory, also across
      // later loads.
      std::filesystem::remove(path);
      for (const std::string& name : cases[c].Between) {
        TSymbol* s = Make(name, K::_tkByte, 1);
        eagerData.AddObject(name, s);
        lateData.AddObject(name, s);
        probes.push_back(name);
      }
      // Asked between loads: the index catches up with the entries added since.
      EXPECT_EQ(lateData.IndexOf(names.front()), eagerData.IndexOf(names.front()));
    }
    // The loop runs over a copy because it adds to probes, which can make iterators into that
    // vector invalid.
    for (const std::string& name : std::vector<std::string>(probes)) {
      std::string upper = name, lower = name;
      // toupper and tolower are not defined for negative values other than EOF, hence the cast to
      // unsigned char.
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      probes.insert(probes.end(), {upper, lower});
    }
    ASSERT_EQ(lateData.Count(), eagerData.Count());
    for (const std::string& name : probes) EXPECT_EQ(lateData.IndexOf(name), eagerData.IndexOf(name)) << name;
    for (int i = 0; i < eagerData.Count(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(lateData[i], eagerData[i]);
      const TSymbol* s = lateData.Symbol(i);
      ASSERT_NE(s, nullptr);
      testing::ExpectSameSymbol(*s, *static_cast<const TSymbol*>(eagerData.Objects(i)));
    }
  }
}

TEST_F(VlbRoundTrip, DebugFileCarriesPlacedSymbols) {
  TSymbol* v = Make("V", K::_tkWord, 2);
  v->Address = 0x40;
  v->ScopeClass = TScopeClass::_scpGlobal;
  TSymbol* alias = Make("VLow", K::_tkByte, 1);
  alias->Owner = v;
  alias->ScopeClass = TScopeClass::_scpGlobal;
  TSymbol* unplaced = Make("U", K::_tkByte, 1);
  TSymbol* r = Routine("main", 0x100);
  r->Size = 12;
  // The alias stands before its target V, an order the writer has to change so that the link
  // points to an earlier record.
  TSymbolList all = {alias, unplaced, r, v};
  TVLBFile model;
  TVlbWriter writer;
  writer.Model = &model;
  // Reorders the list in place, numbers the symbols and adds their records. U was given no address
  // and gets no record, so the numbers run 0 for V, 1 for VLow and 2 for main.
  writer.SortByDependency(all);
  writer.InsertNameRecords();
  // The alias target moved in front of its alias; the unplaced variable is left out.
  EXPECT_EQ(all[0], v);
  EXPECT_EQ(v->LibIndex, 0);
  EXPECT_EQ(alias->LibIndex, 1);
  EXPECT_EQ(r->LibIndex, 2);
  model.AddDebugCode(
      {.Count = 2, .Bytes = {0x55, 0x30, 0, 0}, .Opcode = 28, .FileIndex = 0, .Line = 5, .Flags = 256});
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_rw_debug_" + std::to_string(::getpid()) + ".dbg"))
          .string();
  ASSERT_EQ(model.SaveDebugFile(path), 0);
  TVlbReader reader(ReadOwner);
  reader.SetTargetLists(&ReadSymbols, nullptr, nullptr, nullptr);
  ASSERT_EQ(reader.LoadDebugFile(path), 0);
  ASSERT_EQ(ReadSymbols.size(), 3u);
  EXPECT_EQ(ReadSymbols[1]->Owner, ReadSymbols[0]);
  EXPECT_EQ(ReadSymbols[2]->Size, 12);
  EXPECT_EQ(reader.Model().DebugCodes.size(), 1u);
  std::filesystem::remove(path);
}

// Two readers over one cached model: the first walk must leave the model as it found it, so the
// second still reads the parameters of a routine type.
TEST_F(VlbRoundTrip, ReadersSharingACachedModelReadTheSameSymbols) {
  TSymbol* handler = Make("Handler", K::_tkFunction, 0, TSymbolKind::_skNone);
  handler->FuncPart = std::make_unique<TFuncContent>();
  handler->TypeLink = Type(K::_tkVoid, 0);
  handler->FuncPart->Params->assign({Make("Code", K::_tkByte, 1), Make("Count", K::_tkWord, 2)});
  TSymbol* hook = Make("Hook", K::_tkPointer, 2);
  hook->IsPointer = true;
  hook->TypeLink = handler;
  hook->IsPublic = true;
  // After stands behind the routine type's records, so a walk that stops early or takes parameters
  // for variables changes the count of two symbols checked below.
  Globals = {hook, Make("After", K::_tkByte, 1)};
  const std::string path = WriteLibrary();

  TVlbModelCache cache;
  // Gives the number of parameters read for Hook's type, or 0 when a link on the way is null.
  // ReadSymbols is cleared first because both readers fill that one list, and Found would
  // otherwise give the first reader's symbol again.
  auto paramsOf = [&](TVlbReader& reader) {
    ReadSymbols.clear();
    EXPECT_EQ(Load(reader, path), 0);
    EXPECT_EQ(reader.MismatchCount, 0);
    EXPECT_EQ(ReadSymbols.size(), 2u);
    const TSymbol* read = Found("Hook");
    const TSymbol* type = read ? read->TypeLink : nullptr;
    return type && type->FuncPart ? type->FuncPart->Params->size() : 0u;
  };
  TVlbReader first(ReadOwner);
  TVlbReader second(ReadOwner);
  first.SetModelCache(&cache);
  second.SetModelCache(&cache);
  EXPECT_EQ(paramsOf(first), 2u);
  EXPECT_EQ(paramsOf(second), 2u);
  // Shows that the two readers did share one model; with a model each, the equal counts above
  // would say nothing about the first walk.
  EXPECT_EQ(&first.Model(), &second.Model());
  std::filesystem::remove(path);
}

// A routine variable of a named routine type: the pointer's target links to the named type,
// which links to the function type that holds the parameters. Both the named type and the
// pointer carry the count of those parameters, which follow the result type in the library.
TEST_F(VlbRoundTrip, RoutineTypesBehindTypeLinksKeepTheirParameters) {
  // The chain runs from Action through target and TAction to this type. It is the one link with a
  // FuncPart, so the parameter count has to be found by following the type links.
  TSymbol* function = Type(K::_tkFunction, 0);
  function->FuncPart = std::make_unique<TFuncContent>();
  function->TypeLink = Type(K::_tkVoid, 0);
  function->FuncPart->Params->assign({Make("Amount", K::_tkByte, 1), Make("Total", K::_tkWord, 2)});
  TSymbol* named = Make("TAction", K::_tkFunction, 0, TSymbolKind::_skType);
  named->TypeLink = function;
  named->IsPublic = true;
  TSymbol* target = Type(K::_tkFunction, 0);
  target->TypeLink = named;
  TSymbol* action = Make("Action", K::_tkPointer, 3);
  action->IsPointer = true;
  action->TypeLink = target;
  action->IsPublic = true;
  Types = {named};
  Globals = {action, Make("After", K::_tkByte, 1)};
  const std::string path = WriteLibrary();

  TVlbReader reader(ReadOwner);
  ASSERT_EQ(Load(reader, path), 0);
  EXPECT_EQ(reader.MismatchCount, 0);
  EXPECT_EQ(ReadSymbols.size(), 2u);  // no parameter read as a variable of its own
  // Follows the links of a type that was read down to the function type and counts its parameters;
  // 0 means that the chain broke.
  const auto paramsOf = [](TSymbol* type) {
    const TSymbol* read = type ? FindFunctionType(type) : nullptr;
    return read && read->FuncPart ? read->FuncPart->Params->size() : 0u;
  };
  const TSymbol* read = Found("Action");
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(paramsOf(read->TypeLink), 2u);
  const int at = ReadTypeNames.IndexOf("TAction");
  ASSERT_GE(at, 0);
  EXPECT_EQ(paramsOf(static_cast<TSymbol*>(ReadTypeNames.Objects(at))), 2u);
  std::filesystem::remove(path);
}

// A model in the cache serves a later load when it holds what the mode needs or can be completed
// with it, and a changed file must get a new model. Equal pointers show sharing; the counts show
// that no work was repeated.
TEST_F(VlbRoundTrip, ModelCacheTellsVersionsOfAFileApart) {
  Globals = {Make("A", K::_tkByte, 1)};
  const std::string path = WriteLibrary();
  TVlbModelCache cache;
  // These pointers keep the earlier models alive, so a new model cannot get the address of an old
  // one and the comparisons of pointers below mean what they say.
  std::shared_ptr<TVLBFile> general, symbols, again;
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::Symbols, symbols), 0);
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::GeneralInfo, general), 0);
  EXPECT_EQ(general, symbols);  // a symbol load holds the general information
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::Code, again), 0);
  EXPECT_EQ(again, symbols);  // the code load completes the library's one model
  TVLBFile direct;  // the second mode parses the bytes kept from the first as a file load would
  ASSERT_EQ(direct.LoadFromFile(path, TVlbLoadMode::Code), 0);
  EXPECT_EQ(again->GeneralInfos.size(), direct.GeneralInfos.size());
  EXPECT_EQ(again->Codes.size(), direct.Codes.size());
  EXPECT_EQ(again->Strings, direct.Strings);
  // Three loads in three modes cost one read of the file and count as one parse.
  EXPECT_EQ(cache.Counts(path).Reads, 1);
  EXPECT_EQ(cache.Counts(path).Parses, 1);

  // The second version has one more symbol. The cache has to notice the change, while the model
  // the test already holds stays as it was.
  Globals.push_back(Make("B", K::_tkWord, 2));
  WriteLibrary();
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::Symbols, again), 0);
  EXPECT_NE(again, symbols);
  EXPECT_GT(again->Symbols.size(), symbols->Symbols.size());

  // A failed load is not kept: the file made afterwards is read.
  std::filesystem::remove(path);
  EXPECT_EQ(cache.Load(path, TVlbLoadMode::Symbols, again), 1);
  WriteLibrary();
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::Symbols, again), 0);
  EXPECT_FALSE(again->Symbols.empty());
  std::filesystem::remove(path);
}

// A load whose section is damaged gets a model of its own: the shared model keeps what it held,
// with nothing of the damaged section, and still serves the loads that worked.
TEST_F(VlbRoundTrip, ModelCacheKeepsItsModelWhenASectionIsDamaged) {
  Globals = {Make("A", K::_tkByte, 1)};
  const std::string path = WriteLibrary();
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 4);  // no end of the strings
  TVlbModelCache cache;
  std::shared_ptr<TVLBFile> symbols, code, again;
  // Symbols mode does not need the strings, so this load succeeds on the cut file.
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::Symbols, symbols), 0);
  const std::size_t records = symbols->Symbols.size();
  EXPECT_GT(records, 0u);
  // Code mode needs the strings and fails, yet code is set to a model of its own with the general
  // information in it, so callers must go by the result and not by a null check.
  EXPECT_EQ(cache.Load(path, TVlbLoadMode::Code, code), 1);
  EXPECT_NE(code, symbols);
  EXPECT_TRUE(symbols->Strings.empty());
  EXPECT_EQ(symbols->GeneralInfos.size(), code->GeneralInfos.size());
  ASSERT_EQ(cache.Load(path, TVlbLoadMode::Symbols, again), 0);
  EXPECT_EQ(again, symbols);
  EXPECT_EQ(again->Symbols.size(), records);
  // The failed load also worked from the bytes kept by the first one, so the file was read once.
  EXPECT_EQ(cache.Counts(path).Reads, 1);
  std::filesystem::remove(path);
}

// Each step asks for a name, in the list the writer has at that moment.
TEST(VlbWriter, SourceIndexesFollowTheListAsItIsNow) {
  TVLBFile model;
  model.Name = "Main.vlb";
  TVlbWriter writer;
  writer.Model = &model;
  TStringList first;
  first.Add("Main.vrsc");
  TStringList second;
  second.Add("Unit.vrsc");
  second.Add("Other.vrsc");
  struct TStep {
    TStringList* List;
    const char* Name;
    int Index;
  };
  const TStep steps[] = {
      {&first, "Unit.vrsc", 1},   // added
      {&first, "UNIT.VRSC", 1},   // found without regard to case
      {&first, "Unit.vrsc", 1},   // asked again
      {&second, "Unit.vrsc", 0},  // another list
      {&second, "Main.vrsc", 2},  // added there
      {&first, "", 0},            // the library's own source
      {&first, "Main.vrsc", 0},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    // The list is set before each question, because an answer remembered for one list must not be
    // given for another.
    writer.SetSourceNames(step.List);
    EXPECT_EQ(writer.GetSourceIndex(step.Name), step.Index);
  }
  // Unit.vrsc joined the first list and Main.vrsc the second; the other questions added nothing.
  EXPECT_EQ(first.Count(), 2);
  EXPECT_EQ(second.Count(), 3);
  // A name joining the list at the front moves the one asked before.
  writer.SetSourceNames(&second);
  EXPECT_EQ(writer.GetSourceIndex("Other.vrsc"), 1);
  // The insertion moves Other.vrsc from 1 to 2 without the writer being told, so an index it
  // remembers has to be checked against the list.
  second.Insert(0, "Front.vrsc");
  EXPECT_EQ(writer.GetSourceIndex("Other.vrsc"), 2);
}

TEST(VlbReader, MissingFileAndFirstRecordNotANameRecord) {
  TSymbolOwnerList owner;
  TVlbReader reader(owner);
  EXPECT_EQ(reader.LoadLibrary("/nonexistent/x.vlb"), 1);
  // The variable stands first with source index 2 in A, and the one name record comes after it.
  // The load must still succeed and give the variable as its single symbol.
  TVLBFile model;
  model.AddSymbol({.Flags = VlbFlag::Global,
                   .RecordKind = TVlbSymKind::Variable,
                   .A = 2,
                   .Value = 5,
                   .Link = -1,
                   .Name = "V",
                   .Name2 = "_V"});
  model.AddSymbol({.RecordKind = TVlbSymKind::SourceName, .Name = "late.vrsc", .Name2 = ""});
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_rw_nonames_" + std::to_string(::getpid()) + ".vlb"))
          .string();
  ASSERT_EQ(model.SaveToFile(path), 0);
  ASSERT_EQ(reader.LoadLibrary(path), 0);
  // A source index beyond the names gives an empty defining file.
  ASSERT_EQ(reader.Symbols.size(), 1u);
  EXPECT_EQ(reader.Symbols[0]->DeclFile, "");
  std::filesystem::remove(path);
}

// Each load names its variables' files from its own source names: an index inside them, or none.
TEST(VlbReader, DefiningFilesComeFromEachLoadsOwnSourceNames) {
  struct TCase {
    std::vector<std::string> Units;
    std::vector<std::string> Files;  // of variables with source index 0, 1, 2
  };
  const TCase cases[] = {{{"a.vrsc", "b.vrsc"}, {"a.vrsc", "b.vrsc", ""}},
                         {{"c.vrsc"}, {"c.vrsc", "", ""}},
                         {{"d.vrsc", "e.vrsc", "f.vrsc"}, {"d.vrsc", "e.vrsc", "f.vrsc"}}};
  // One reader does all three loads. The second library has fewer names than the first, so its
  // index 1 must give an empty file name and not b.vrsc from the load before.
  TSymbolOwnerList owner;
  TVlbReader reader(owner);
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_rw_units_" + std::to_string(::getpid()) + ".vlb")).string();
  for (const TCase& c : cases) {
    TVLBFile model;
    for (const std::string& unit : c.Units)
      model.AddSymbol({.RecordKind = TVlbSymKind::SourceName, .Name = unit, .Name2 = ""});
    // A carries the source index. The three variables share a name, so the checks tell them apart
    // by position.
    for (uint16_t a = 0; a < 3; ++a)
      model.AddSymbol({.Flags = VlbFlag::Global,
                       .RecordKind = TVlbSymKind::Variable,
                       .A = a,
                       .Value = 5,
                       .Link = -1,
                       .Name = "V",
                       .Name2 = "_V"});
    ASSERT_EQ(model.SaveToFile(path), 0);
    ASSERT_EQ(reader.LoadLibrary(path), 0);
    ASSERT_EQ(reader.Symbols.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(reader.Symbols[i]->DeclFile, c.Files[i]) << c.Units[0] << i;
  }
  std::filesystem::remove(path);
}

// Damaged type chains that describe no data (a record containing itself twice, arrays of
// four billion arrays of four billion empty records) must not keep the initial-data walk busy.
TEST(VlbReader, DamagedTypeChainsEndTheInitialDataWalk) {
  // A type code in a record is the type kind minus one.
  constexpr uint8_t recordCode = static_cast<uint8_t>(K::_tkRecord) - 1;
  constexpr uint8_t arrayCode = static_cast<uint8_t>(K::_tkArray) - 1;
  struct TCase {
    const char* Name;
    // Each member is the same record again, so with two members a walk without a stop would double
    // its work at each level.
    uint16_t BodyMembers;
    uint8_t ConstType;
    // Both bounds are included, so INT32_MIN to INT32_MAX is 2^32 elements, and one such array
    // inside another makes 2^64.
    int32_t Low, High;
  };
  constexpr TCase cases[] = {
      {"record containing itself twice", 2, recordCode, 0, 0},
      {"huge arrays of empty records", 0, arrayCode, INT32_MIN, INT32_MAX},
  };
  const auto path =
      (std::filesystem::temp_directory_path() / ("vel_rw_cycle_" + std::to_string(::getpid()) + ".vlb"))
          .string();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TVLBFile model;
    // Fills the fields these chains use and gives the record's index in model.Symbols, which is
    // needed to set more fields on the constant.
    auto add = [&model](TVlbSymKind kind, uint8_t typeCode, uint16_t a, int32_t value, int32_t link) {
      TSymbolVLBStruct r;
      r.RecordKind = kind;
      r.TypeCode = typeCode;
      r.A = a;
      r.Value = value;
      r.Link = link;
      return model.AddSymbol(r);
    };
    add(TVlbSymKind::SourceName, 0, 0, 0, 0);
    // The 7 names this body: a record type is tied to it by a TypeExtra record with the value 7.
    // The members below use the same 7, which is what makes the record contain itself.
    add(TVlbSymKind::RecordBody, 0, c.BodyMembers, 7, 0);
    for (int m = 0; m < c.BodyMembers; ++m) {
      add(TVlbSymKind::MemberSeparator, 0, 0, 0, 0);
      add(TVlbSymKind::Type, recordCode, 0, 0, 0);
      add(TVlbSymKind::TypeExtra, 0, 0, 7, 0);
    }
    const int constant = add(TVlbSymKind::TypedConst, c.ConstType, 0, 0, -1);
    model.Symbols[constant]->Flags = VlbFlag::Global | VlbFlag::IsPublic | VlbFlag::Constant;
    model.Symbols[constant]->Size = 1;
    model.Symbols[constant]->Name = "C";
    // An array is followed by a TypeExtra with its bounds and then by its element type, which here
    // gives an array of arrays of record 7.
    if (c.ConstType == arrayCode) {
      add(TVlbSymKind::TypeExtra, 0, 0, c.Low, c.High);
      add(TVlbSymKind::Type, arrayCode, 0, 0, 0);
      add(TVlbSymKind::TypeExtra, 0, 0, c.Low, c.High);
      add(TVlbSymKind::Type, recordCode, 0, 0, 0);
    }
    add(TVlbSymKind::TypeExtra, 0, 0, 7, 0);
    add(TVlbSymKind::RoutineDetails, 0, 0, 0, 0);
    // Gives the walk four bytes of data to hand out, although the type has no place for them; at
    // most one value may come of it.
    model.AddConstVal({.Kind = 6, .P = {1, 2, 3, 4, 0}});
    ASSERT_EQ(model.SaveToFile(path), 0);
    TSymbolOwnerList owner;
    TVlbReader reader(owner);
    // Such a chain does not fail the load. A walk that did not end would show as a test that hangs
    // on this line.
    ASSERT_EQ(reader.LoadLibrary(path), 0);
    ASSERT_EQ(reader.Symbols.size(), 1u);
    EXPECT_LE(reader.Symbols[0]->InitValues->size(), 1u);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vel
