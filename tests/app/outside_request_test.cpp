#include "app/outside_request.h"

#include <gtest/gtest.h>

namespace plumeroc::app {
namespace {

using Kind = OutsideRequest::Kind;

OutsideRequest forward() { return {}; }
OutsideRequest files(std::vector<std::string> paths) { return {Kind::SendFiles, std::move(paths), "", "", ""}; }
OutsideRequest write(std::string to, std::string subject = "") {
  return {Kind::WriteTo, {}, std::move(to), std::move(subject), ""};
}
OutsideRequest open(std::string path) { return {Kind::OpenMessage, {}, "", "", std::move(path)}; }

TEST(OutsideRequest, HandedOverTextsAreToldApartInTheProgramsOrder) {
  const struct {
    std::string text;
    OutsideRequest expected;
  } cases[] = {
      {"okioki", forward()},
      {"  okioki \t", forward()},
      {"", forward()},
      {"n'importe quoi", forward()},
      {"FILETOSEND/home/a/devis.pdf|/home/a/photo \xE9t\xE9.jpg|", files({"/home/a/devis.pdf", "/home/a/photo \xE9t\xE9.jpg"})},
      // Only a path that a bar ends is attached; the window opens all the same.
      {"FILETOSEND/home/a/devis.pdf", files({})},
      {"FILETOSEND/a|/b", files({"/a"})},
      {"mailto:anne@exemple.fr", write("anne@exemple.fr")},
      // The subject marker in any case; address and subject keep theirs and are not decoded.
      {"mailto:Anne@Exemple.fr?subject=Devis", write("Anne@Exemple.fr", "Devis")},
      {"mailto:a@b.fr?SUBJECT=R%C3%A9union d'\xE9t\xE9", write("a@b.fr", "R%C3%A9union d'\xE9t\xE9")},
      // The prefixes compare exactly.
      {"MAILTO:anne@exemple.fr", forward()},
      {"filetosend/a|", forward()},
      {"/home/a/message.pvlx", open("/home/a/message.pvlx")},
      {"/home/a/MESSAGE.PVLX", forward()},
      // "okioki" is tried first, the extension last.
      {"mailto:x@y.fr?subject=lettre.pvlx", write("x@y.fr", "lettre.pvlx")},
  };
  for (const auto& c : cases) EXPECT_EQ(parseOutsideRequest(c.text), c.expected) << c.text;
}

TEST(OutsideRequest, TheFirstStartReadsItsOwnArguments) {
  using Args = std::vector<std::string>;
  const struct {
    Args arguments;
    std::optional<OutsideRequest> expected;
  } cases[] = {
      {{}, std::nullopt},
      {{"reduce"}, std::nullopt},
      {{"/home/a/m.pvlx"}, open("/home/a/m.pvlx")},
      // From the command line the extension is compared in capitals, the short form included.
      {{"/home/a/M.PVLX"}, open("/home/a/M.PVLX")},
      {{"/home/a/m.pvl"}, open("/home/a/m.pvl")},
      {{"/home/a.pvlx/m"}, std::nullopt},
      {{"/home/a/m.pvlx.txt"}, std::nullopt},
      // A mail link arrives second, after "-reduce"; the first argument is not used.
      {{"-reduce", "mailto:anne@exemple.fr?Subject=Bonjour"}, write("anne@exemple.fr", "Bonjour")},
      {{"x", "FILETOSEND/a|/b|"}, files({"/a", "/b"})},
      {{"x", "okioki"}, std::nullopt},
      {{"mailto:anne@exemple.fr"}, std::nullopt},
      {{"a", "b", "mailto:c@d.fr"}, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto got = commandLineRequest(c.arguments);
    EXPECT_EQ(got, c.expected) << (c.arguments.empty() ? "" : c.arguments.back());
  }
}

TEST(OutsideRequest, AMessageFileIsOpenedFromACopyInTheProgramDirectory) {
  const std::pair<const char*, const char*> cases[] = {
      {"/home/a/lettre.pvlx", "/p/lettre.pvlx"},
      {"/home/a/LETTRE.PVLX", "/p/LETTRE.pvlx"},
      {"/home/a/lettre.PVL", "/p/lettre.pvlx"},
      {"/home/a.b/lettre", "/p/lettre.pvlx"},
      {"lettre.v2.pvlx", "/p/lettre.v2.pvlx"},
  };
  for (const auto& [path, copy] : cases) EXPECT_EQ(messageFileCopyPath("/p/", path), copy) << path;
}

}  // namespace
}  // namespace plumeroc::app
