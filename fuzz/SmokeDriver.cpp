// Runs a fuzz harness without libFuzzer, for the test suite's smoke run: every seed once, then,
// for a few seconds, inputs made from the seeds by small random edits (flip a bit, insert or
// erase bytes, copy a piece of another seed, put in a dictionary word). The sanitizers of the
// test build catch what goes wrong; before the process dies the input that did it is written
// to the findings folder, so that it can be replayed (`ombrelune_fuzz_smoke <harness> FILE`) or
// minimised with the libFuzzer build of scripts/fuzz.
//
//   ombrelune_fuzz_smoke HARNESS [--seconds N] [--seed N] [--dict FILE] [--findings DIR]
//                        SEED_DIR_OR_FILE...
//
// The number of seconds defaults to OMBRELUNE_FUZZ_SMOKE_SECONDS (3 when unset; 0 runs the
// seeds only).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "SmokeHarnesses.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr size_t kMaxLength = 65536;

// The harness under test.
int (*g_testOneInput)(const uint8_t* data, size_t size) = nullptr;
// The input being run, for the crash handler (which may only use what is safe in a signal).
const Bytes* g_current = nullptr;
char g_findingPath[4096] = {};

void WriteCurrentInput(int signal) {
  if (g_current != nullptr && g_findingPath[0] != '\0') {
    int fd = ::open(g_findingPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
      size_t done = 0;
      while (done < g_current->size()) {
        ssize_t n = ::write(fd, g_current->data() + done, g_current->size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ::close(fd);
      const char note[] = "\nsmoke: the failing input is in ";
      [[maybe_unused]] ssize_t w = ::write(2, note, sizeof note - 1);
      w = ::write(2, g_findingPath, std::strlen(g_findingPath));
      w = ::write(2, "\n", 1);
    }
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// libFuzzer's dictionary format: one quoted word a line, optionally named (name="word"), with
// \\, \" and \xNN escapes; # starts a comment.
std::vector<Bytes> ReadDictionary(const std::filesystem::path& path) {
  std::vector<Bytes> words;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    size_t open = line.find('"');
    size_t close = line.rfind('"');
    if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) continue;
    Bytes word;
    for (size_t i = open + 1; i < close; ++i) {
      if (line[i] == '\\' && i + 1 < close) {
        char next = line[++i];
        if (next == 'x' && i + 2 < close) {
          word.push_back(static_cast<uint8_t>(std::stoi(line.substr(i + 1, 2), nullptr, 16)));
          i += 2;
        } else {
          word.push_back(static_cast<uint8_t>(next));
        }
      } else {
        word.push_back(static_cast<uint8_t>(line[i]));
      }
    }
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

class Mutator {
 public:
  Mutator(const std::vector<Bytes>& seeds, const std::vector<Bytes>& words, uint64_t seed)
      : m_Seeds(seeds), m_Words(words), m_Random(seed) {}

  Bytes Next() {
    Bytes input = m_Seeds.empty() ? Bytes{} : m_Seeds[Pick(m_Seeds.size())];
    size_t edits = 1 + Pick(8);
    for (size_t i = 0; i < edits; ++i) Edit(input);
    if (input.size() > kMaxLength) input.resize(kMaxLength);
    return input;
  }

 private:
  size_t Pick(size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<size_t>(0, n - 1)(m_Random);
  }

  void Edit(Bytes& input) {
    size_t at = Pick(input.size() + 1);
    switch (Pick(6)) {
      case 0:  // flip one bit
        if (!input.empty()) input[Pick(input.size())] ^= static_cast<uint8_t>(1u << Pick(8));
        break;
      case 1:  // an interesting byte
      {
        static const uint8_t kBytes[] = {0,   0x7f, 0x80, 0xff, '"', '{', '}',  '[',  ']',
                                         '<', '>',  '\\', '-',  '9', 'e', 0xc0, 0xed, 0xf4};
        input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), kBytes[Pick(sizeof kBytes)]);
        break;
      }
      case 2:  // erase a run
        if (!input.empty()) {
          at = Pick(input.size());
          size_t n = 1 + Pick(std::min<size_t>(64, input.size() - at));
          input.erase(input.begin() + static_cast<std::ptrdiff_t>(at),
                      input.begin() + static_cast<std::ptrdiff_t>(at + n));
        }
        break;
      case 3:  // a piece of another seed
        if (!m_Seeds.empty()) {
          const Bytes& other = m_Seeds[Pick(m_Seeds.size())];
          if (other.empty()) break;
          size_t from = Pick(other.size());
          size_t n = 1 + Pick(std::min<size_t>(256, other.size() - from));
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                       other.begin() + static_cast<std::ptrdiff_t>(from),
                       other.begin() + static_cast<std::ptrdiff_t>(from + n));
        }
        break;
      case 4:  // a dictionary word
        if (!m_Words.empty()) {
          const Bytes& word = m_Words[Pick(m_Words.size())];
          input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), word.begin(), word.end());
        }
        break;
      default:  // repeat a run (deep nesting, long numbers)
        if (!input.empty()) {
          at = Pick(input.size());
          size_t n = 1 + Pick(std::min<size_t>(8, input.size() - at));
          Bytes run(input.begin() + static_cast<std::ptrdiff_t>(at),
                    input.begin() + static_cast<std::ptrdiff_t>(at + n));
          size_t times = 1 + Pick(512);
          for (size_t t = 0; t < times && input.size() < kMaxLength; ++t)
            input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
        }
        break;
    }
  }

  const std::vector<Bytes>& m_Seeds;
  const std::vector<Bytes>& m_Words;
  std::mt19937_64 m_Random;
};

void Run(const Bytes& input) {
  g_current = &input;
  g_testOneInput(input.data(), input.size());
  g_current = nullptr;
}

[[noreturn]] void Usage(const char* program) {
  std::fprintf(stderr,
               "usage: %s HARNESS [--seconds N] [--seed N] [--dict FILE] [--findings DIR] "
               "SEED_DIR_OR_FILE...\nharnesses:",
               program);
  for (const auto& harness : fuzz::SmokeHarnesses()) std::fprintf(stderr, " %s", harness.name);
  std::fprintf(stderr, "\n");
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  const char* env = std::getenv("OMBRELUNE_FUZZ_SMOKE_SECONDS");
  double seconds = env != nullptr ? std::atof(env) : 3.0;
  uint64_t seed = 1;
  std::filesystem::path dictionary;
  std::filesystem::path findings = std::filesystem::temp_directory_path();
  std::vector<std::filesystem::path> inputs;
  if (argc < 2) Usage(argv[0]);
  const std::string harness = argv[1];
  for (const auto& h : fuzz::SmokeHarnesses())
    if (harness == h.name) g_testOneInput = h.testOneInput;
  if (g_testOneInput == nullptr) Usage(argv[0]);
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(argv[0]);
      return argv[++i];
    };
    if (arg == "--seconds")
      seconds = std::atof(value().c_str());
    else if (arg == "--seed")
      seed = std::strtoull(value().c_str(), nullptr, 10);
    else if (arg == "--dict")
      dictionary = value();
    else if (arg == "--findings")
      findings = value();
    else if (arg.rfind("--", 0) == 0)
      Usage(argv[0]);
    else
      inputs.emplace_back(arg);
  }
  if (inputs.empty()) Usage(argv[0]);

  std::vector<Bytes> seeds;
  for (const auto& path : inputs) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      std::vector<std::filesystem::path> files;
      for (const auto& entry : std::filesystem::directory_iterator(path))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());  // the same order, so the same run, every time
      for (const auto& file : files)
        if (Bytes bytes; ReadFile(file, bytes)) seeds.push_back(std::move(bytes));
    } else if (Bytes bytes; ReadFile(path, bytes)) {
      seeds.push_back(std::move(bytes));
    } else {
      std::fprintf(stderr, "smoke: cannot read %s\n", path.c_str());
      return 2;
    }
  }
  std::vector<Bytes> words;
  if (!dictionary.empty()) words = ReadDictionary(dictionary);

  std::filesystem::create_directories(findings);
  std::string findingPath = (findings / (harness + "-crash")).string();
  std::snprintf(g_findingPath, sizeof g_findingPath, "%s", findingPath.c_str());
  for (int signal : {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGTRAP})
    std::signal(signal, WriteCurrentInput);

  for (const auto& input : seeds) Run(input);
  size_t runs = seeds.size();
  Mutator mutator(seeds, words, seed);
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (seconds > 0 && std::chrono::steady_clock::now() < end) {
    Bytes input = mutator.Next();
    Run(input);
    ++runs;
  }
  std::printf("smoke: %s: %zu seeds, %zu runs in %.1f s (seed %llu), no findings\n",
              harness.c_str(), seeds.size(), runs, seconds, static_cast<unsigned long long>(seed));
  return 0;
}
