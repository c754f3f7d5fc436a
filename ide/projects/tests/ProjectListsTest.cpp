/*
 * Checks how an extension is mapped to a file kind and an image index, and how MoveFileEntry takes
 * an entry, together with its attached object, from one project list to another when the file gets
 * a new name.
 */
#include "ide/projects/ProjectLists.h"

#include <gtest/gtest.h>

#include "compiler/frontend/project/Project.h"

namespace vel::ide {
namespace {

TEST(ProjectLists, FileKindsByExtension) {
  struct TCase {
    const char* Extension;
    int Kind;
    int Image;
  };
  // Case does not matter, and the whole extension has to match: ".jp" gets 4 like ".h", not the 5
  // of ".jpeg".
  const TCase cases[] = {{".VRSC", 1, 180}, {".vrpp", 1, 180}, {".vlb", 2, 96},  {".Log", 3, 96},
                         {".jpeg", 5, 96},  {".pld", 7, 96},   {".ihex", 8, 96}, {".xml", 9, 154},
                         {".h", 4, 96},     {".jp", 4, 96},    {"", -1, 96}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Extension);
    EXPECT_EQ(GetFileKind(c.Extension), c.Kind);
    EXPECT_EQ(GetFileImageIndex(c.Extension), c.Image);
  }
}

TEST(ProjectLists, MovingAnEntryKeepsItsFlags) {
  TProject project;
  project.SetFileName("/p/p.vrprj");
  project.AddFile("/p/notes.txt", false, -1, true, 0);
  ASSERT_EQ(project.OtherFiles.Count(), 1);
  // The old name is found despite its different case, and the new extension decides that the entry
  // goes to Sources.
  MoveFileEntry("/P/NOTES.TXT", "/p/src/notes.vrsc", &project.Sources, &project.OtherFiles);
  EXPECT_EQ(project.OtherFiles.Count(), 0);
  ASSERT_EQ(project.Sources.Count(), 1);
  EXPECT_EQ(project.Sources[0], "/p/src/notes.vrsc");
  const auto* entry = static_cast<const TKorvaFile*>(project.Sources.Objects(0));
  EXPECT_EQ(entry->Folder, "/p/src/");
  EXPECT_EQ(entry->FileName, "notes.vrsc");
  EXPECT_TRUE(entry->Unsaved);

  // A name found in neither list adds nothing.
  MoveFileEntry("/p/none.txt", "/p/x.vrsc", &project.Sources, &project.OtherFiles);
  EXPECT_EQ(project.Sources.Count(), 1);
}

}  // namespace
}  // namespace vel::ide
