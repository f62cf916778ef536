// The compose window's handling of outside HTML and addresses: a loaded or answered body, a loaded
// text file, typed recipients and file names. None may crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compose/compose_html.h"
#include "compose/compose_tools.h"
#include "compose/recipients.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)plumeroc::compose::htmlToText(input);
  (void)plumeroc::compose::generatorFix(input);
  (void)plumeroc::compose::finishHtml(input, "fond.png", false,
                                      plumeroc::compose::Variables{"n", "e", "d", "h", "d2", "h2"});
  (void)plumeroc::compose::referToAttachedImages(input, {"/tmp/logo.png", "b.gif"});
  (void)plumeroc::compose::headerMailboxList(input);
  (void)plumeroc::compose::crLfLines(input);
  (void)plumeroc::compose::loadedBody(input, true);
  (void)plumeroc::compose::withBackgroundImage(input, "fond.png");
  (void)plumeroc::compose::matchingInsertLabels(input);
  (void)plumeroc::compose::withDefaultExtension(input, ".html");
  return 0;
}
