// Decode-and-store throughput of the message writer on a generated corpus of 1,000 messages
// (plain, alternative, and with a 200 KB attachment), split into decoding and storing, with
// GMime parsing and decoding the same corpus as the anchor for the decoding phase.
//   ratio = BM_WriterDecode / BM_GMimeParseAndDecode     (target: at most 1.0)
// BM_WriterDecodeAndStore - BM_WriterDecode is the storing phase (zlib and a durable write).
#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/headless_writer_host.h"
#include "engine/message_writer.h"
#include "platform/file_io.h"
#include "store/container.h"

namespace {

using namespace plumeroc;

// Encodes bytes as base64 with CRLF line breaks: each step turns up to three input bytes into four
// characters and ends a line after 19 groups (76 characters). Example: the 204,800-byte attachment
// gives 68,267 groups, the last holding two bytes and so ending in one '=', which is exactly 3,593
// full lines.
std::string base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t line = 0;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    // The first byte goes into the top 8 bits of a 24-bit value; bytes past the end stay zero, so
    // their bits encode as 'A' before the padding replaces them.
    unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    // The third and fourth characters become '=' when the group lacks its second or third byte.
    out += i + 1 < bytes.size() ? alphabet[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? alphabet[v & 63] : '=';
    if (++line == 19) {
      out += "\r\n";
      line = 0;
    }
  }
  // The final CRLF ends a partial last line; when the group count is a multiple of 19, as for the
  // attachment, it adds an empty line before the next boundary.
  return out + "\r\n";
}

// Builds text of at least size bytes from random picks of the 14 words, starting a new CRLF line
// once the running width passes 70; the result overshoots size by up to one word, a separator and
// the final CRLF.
std::string paragraph(std::mt19937& rng, std::size_t size) {
  static const char* words[] = {"bonjour", "le", "rapport", "du", "trimestre", "est", "joint", "merci",
                                "pour", "votre", "r\xE9ponse", "rapide", "et", "cordialement"};
  std::string s;
  std::size_t col = 0;
  while (s.size() < size) {
    // The modulus must stay equal to the number of entries in the word list.
    const std::string w = words[rng() % 14];
    s += w;
    // The width counts each word plus one separator, so the break comes after the word that
    // crosses 70 columns.
    col += w.size() + 1;
    if (col > 70) {
      s += "\r\n";
      col = 0;
    } else {
      s += ' ';
    }
  }
  return s + "\r\n";
}

const std::vector<std::string>& corpus() {
  // Built once, on first use, and shared by all three benchmarks; the fixed seed 42 gives the same
  // corpus on every run.
  static const std::vector<std::string> messages = [] {
    std::mt19937 rng(42);
    std::string attachment(200 * 1024, '\0');
    // The attachment bytes are drawn from the same generator before any paragraph, so changing its
    // size changes every paragraph that follows.
    for (auto& c : attachment) c = static_cast<char>(rng());
    const std::string attachment64 = base64(attachment);
    std::vector<std::string> out;
    for (int i = 0; i < 1000; ++i) {
      std::string m = "From: Jean Dupont <jean@exemple.fr>\r\nTo: paul@exemple.fr\r\nSubject: =?ISO-8859-1?Q?R=E9union_" +
                      std::to_string(i) + "?=\r\nDate: Wed, 09 Dec 2026 14:05:09 +0100\r\nMIME-Version: 1.0\r\n";
      // i % 3 picks the shape: 334 plain messages (i % 3 == 0), 333 alternative ones with text and
      // HTML, and 333 mixed ones carrying the shared base64 attachment.
      switch (i % 3) {
        case 0:
          m += "Content-Type: text/plain; charset=iso-8859-1\r\n\r\n" + paragraph(rng, 4000);
          break;
        case 1:
          m += "Content-Type: multipart/alternative; boundary=\"ALT\"\r\n\r\n--ALT\r\nContent-Type: text/plain\r\n\r\n" +
               paragraph(rng, 3000) + "--ALT\r\nContent-Type: text/html\r\n\r\n<html><body><p>" + paragraph(rng, 5000) +
               "</p></body></html>\r\n--ALT--\r\n";
          break;
        default:
          m += "Content-Type: multipart/mixed; boundary=\"MIX\"\r\n\r\n--MIX\r\nContent-Type: text/plain\r\n\r\n" +
               paragraph(rng, 2000) +
               "--MIX\r\nContent-Type: application/pdf; name=\"rapport.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
               attachment64 + "--MIX--\r\n";
      }
      out.push_back(std::move(m));
    }
    return out;
  }();
  return messages;
}

// Walks the whole corpus on each call; report calls it once per benchmark, after timing.
std::size_t corpusBytes() {
  std::size_t n = 0;
  for (const auto& m : corpus()) n += m.size();
  return n;
}

std::string tempDir() {
  std::string pattern = "/tmp/plumeroc-bench-writer-XXXXXX";
  // mkdtemp fills in the XXXXXX in place; without a directory the benchmark cannot run, so it
  // aborts.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern + "/";
}

void report(benchmark::State& state) {
  // Both figures count whole corpus passes: each iteration handles every message once.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpusBytes()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * corpus().size()));
}

// The lines of a raw message as views (the POP3 client hands them over one by one).
template <typename Fn>
void forEachLine(std::string_view raw, Fn fn) {
  // Splits on '\n' and drops one trailing '\r', so CRLF and LF lines both arrive without
  // terminator; a final '\n' yields no empty last line.
  std::size_t start = 0;
  while (start < raw.size()) {
    std::size_t end = raw.find('\n', start);
    if (end == std::string_view::npos) end = raw.size();
    std::string_view line = raw.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    fn(line);
    start = end + 1;
  }
}

// Decoding: the writer up to the stored message in memory (body chosen, pack built).
void BM_WriterDecode(benchmark::State& state) {
  const std::string dir = tempDir();
  engine::HeadlessWriterHost host({}, {}, dir, {}, 7);
  for (auto _ : state) {
    for (const auto& raw : corpus()) {
      // A fresh writer for each message, given that message's byte size; every message gets the
      // same "1".
      engine::MessageWriter writer(host, {"pop.exemple.fr", "paul"}, "1", static_cast<long>(raw.size()));
      forEachLine(raw, [&](std::string_view line) { writer.addLine(line); });
      // Stops at the image in memory, before finish; DoNotOptimize keeps the build from being
      // discarded.
      benchmark::DoNotOptimize(writer.buildImage());
    }
  }
  platform::removeTree(dir);
  report(state);
}
BENCHMARK(BM_WriterDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

// Decoding and storing: the whole writer as the retrieval runs it, each container durable.
void BM_WriterDecodeAndStore(benchmark::State& state) {
  const std::string dir = tempDir();
  engine::HeadlessWriterHost host({}, {}, dir, {}, 7);
  for (auto _ : state) {
    for (const auto& raw : corpus()) {
      engine::MessageWriter writer(host, {"pop.exemple.fr", "paul"}, "1", static_cast<long>(raw.size()));
      forEachLine(raw, [&](std::string_view line) { writer.addLine(line); });
      const auto written = writer.finish();
      // Deleting the stored file is left out of the timing, and keeps the directory from filling
      // across the three iterations.
      state.PauseTiming();
      platform::removeFile(written.stored.path);
      state.ResumeTiming();
    }
  }
  platform::removeTree(dir);
  report(state);
}
BENCHMARK(BM_WriterDecodeAndStore)->Unit(benchmark::kMillisecond)->Iterations(3);

// Callback for g_mime_message_foreach: only leaf parts carry content; it writes that content to a
// memory stream and adds its length to the gint64 passed as user data.
void decodePart(GMimeObject*, GMimeObject* part, gpointer total) {
  if (!GMIME_IS_PART(part)) return;
  GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(part));
  if (!content) return;
  GMimeStream* out = g_mime_stream_mem_new();
  g_mime_data_wrapper_write_to_stream(content, out);
  *static_cast<gint64*>(total) += g_mime_stream_length(out);
  g_object_unref(out);
}

// The anchor: GMime parses each message, decodes its subject and every part's content to memory.
void BM_GMimeParseAndDecode(benchmark::State& state) {
  g_mime_init();
  gint64 total = 0;
  for (auto _ : state) {
    for (const auto& raw : corpus()) {
      GMimeStream* stream = g_mime_stream_mem_new_with_buffer(raw.data(), raw.size());
      GMimeParser* parser = g_mime_parser_new_with_stream(stream);
      GMimeMessage* message = g_mime_parser_construct_message(parser, nullptr);
      // Both are released right after construction, before the message is used.
      g_object_unref(parser);
      g_object_unref(stream);
      // A message that fails to parse is skipped, yet report still counts its bytes and item.
      if (!message) continue;
      benchmark::DoNotOptimize(g_mime_message_get_subject(message));
      g_mime_message_foreach(message, decodePart, &total);
      g_object_unref(message);
    }
  }
  // The running total only keeps the decoding work from being optimized away.
  benchmark::DoNotOptimize(total);
  report(state);
}
BENCHMARK(BM_GMimeParseAndDecode)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
