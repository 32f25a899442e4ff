// Plain SVG from other editors: an element's id becomes the art's name, so that
// objects can be picked by the name their editor gave them.
#include <gtest/gtest.h>

#include <map>

#include "host/io/document_file.h"
#include "host/model/document.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {
namespace {

TEST_F(DocTest, PlainSvgIdsNameTheirArt) {
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
    <g id="group"><rect id="box" x="10" y="10" width="20" height="20"/>
      <text id="タイトル" x="10" y="60" font-size="10">Hi</text></g>
    <circle cx="80" cy="50" r="10"/><rect id="" x="1" y="1" width="2" height="2"/></svg>)";
  std::unique_ptr<host::Document> d;
  std::string message;
  ASSERT_EQ(host::readDocumentFromMemory(svg, "/tmp", &d, &message), kNoErr) << message;
  std::map<std::string, int> names;
  std::vector<ArtObject*> stack{d->layers.front()->group};
  while (!stack.empty()) {
    ArtObject* a = stack.back();
    stack.pop_back();
    if (!a->layerOfGroup) ++names[a->name];
    for (ArtObject* c = a->firstChild; c; c = c->below) stack.push_back(c);
  }
  EXPECT_EQ(names, (std::map<std::string, int>{{"group", 1}, {"box", 1}, {"タイトル", 1}, {"", 2}}));
}

}  // namespace
}  // namespace quox::test
