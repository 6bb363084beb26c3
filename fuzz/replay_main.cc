// A main() for the fuzz targets when libFuzzer is not linked in: runs the target on every
// file named on the command line, then on a fixed number of pseudo-random inputs derived from
// them, so that an ordinary (sanitizer) build exercises each target in the test suite.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  std::vector<std::string> seeds;
  int random_runs = 2000;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--runs=", 0) == 0) {
      random_runs = std::atoi(arg.c_str() + 7);
      continue;
    }
    std::ifstream in(arg, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "cannot read %s\n", arg.c_str());
      return 2;
    }
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (seeds.empty()) seeds.emplace_back();
  for (const std::string& seed : seeds) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size());
  }
  // Mutations of the seeds: flipped bytes, cut and grown inputs, random bytes.
  std::mt19937 rng(12345);
  for (int run = 0; run < random_runs; ++run) {
    std::string input = seeds[rng() % seeds.size()];
    switch (rng() % 4) {
      case 0:
        for (int k = 0; k < 4 && !input.empty(); ++k) input[rng() % input.size()] ^= static_cast<char>(1 << (rng() % 8));
        break;
      case 1:
        input.resize(input.empty() ? 0 : rng() % input.size());
        break;
      case 2:
        for (int k = rng() % 64; k > 0; --k) input.push_back(static_cast<char>(rng()));
        break;
      default:
        input.assign(rng() % 256, '\0');
        for (char& c : input) c = static_cast<char>(rng());
    }
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  }
  std::printf("%zu seeds and %d generated inputs ran\n", seeds.size(), random_runs);
  return 0;
}
