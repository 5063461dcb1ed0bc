// Listens to what SDL's disk audio driver wrote (raw 16-bit stereo at 44.1 kHz) and checks
// its last seconds, where the script has settled:
//
//   sound_check FILE SECONDS quiet            the loudest 50 ms there is near silence
//   sound_check FILE SECONDS loud             it sounds throughout (no 50 ms of silence),
//                                             well above silence on the whole
//   sound_check FILE SECONDS pitches F1 F2    it is loud, and both pitches (Hz, by zero
//                                             crossings of each 50 ms) are heard there
//   sound_check FILE SECONDS sweeps LO HI     it is loud, and its pitch goes below LO and
//                                             above HI there (a wail)
//   sound_check FILE SECONDS peaks RATIO      no sample reaches full scale, and its loudest
//                                             50 ms is RATIO times its median one or more
//                                             (a crash heard over the engine)
//
// Exit status 0 when the check holds, 1 when not, 2 when the file cannot be read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kWindow = kRate / 20;  // 50 ms
constexpr double kQuiet = 60.0;      // RMS of 16-bit samples: well under a whisper
constexpr double kLoud = 600.0;      // a sounding part as a whole is above this

struct Window {
    double rms = 0;
    double hertz = 0;  // from zero crossings
};

std::vector<Window> listen(const std::vector<int16_t>& left) {
    std::vector<Window> out;
    for (std::size_t start = 0; start + kWindow <= left.size(); start += kWindow) {
        double sum = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + kWindow; ++i) {
            sum += static_cast<double>(left[i]) * left[i];
            if (i > start && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
        }
        out.push_back({std::sqrt(sum / kWindow), crossings * (kRate / 2.0) / kWindow});
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: sound_check FILE SECONDS quiet|loud|pitches F1 F2\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<int16_t> samples;
    if (in) {
        in.seekg(0, std::ios::end);
        const auto bytes = static_cast<std::size_t>(in.tellg());
        in.seekg(0);
        samples.resize(bytes / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    }
    const double seconds = std::atof(argv[2]);
    const auto wanted = static_cast<std::size_t>(seconds * kRate);
    if (!in || samples.size() / 2 < wanted) {
        std::cerr << argv[1] << ": no " << seconds << " s of sound\n";
        return 2;
    }
    std::vector<int16_t> left;
    for (std::size_t i = samples.size() / 2 - wanted; i < samples.size() / 2; ++i)
        left.push_back(samples[2 * i]);
    const std::vector<Window> windows = listen(left);

    double loudest = 0, softest = 1e9, power = 0;
    for (const Window& w : windows) {
        loudest = std::max(loudest, w.rms);
        softest = std::min(softest, w.rms);
        power += w.rms * w.rms / static_cast<double>(windows.size());
    }
    const double rms = std::sqrt(power);
    std::printf("last %.2f s: RMS %.0f, of 50 ms from %.0f to %.0f\n", seconds, rms, softest,
                loudest);
    const std::string check = argv[3];
    if (check == "quiet") return loudest < kQuiet ? 0 : 1;
    if (check == "peaks" && argc == 5) {
        int top = 0;
        for (std::size_t i = samples.size() - 2 * wanted; i < samples.size(); ++i)
            top = std::max(top, std::abs(static_cast<int>(samples[i])));
        std::vector<double> levels;
        for (const Window& w : windows) levels.push_back(w.rms);
        std::sort(levels.begin(), levels.end());
        const double median = levels.empty() ? 0 : levels[levels.size() / 2];
        const double ratio = median > 0 ? loudest / median : 0;
        std::printf("highest sample %d of 32767; loudest 50 ms %.1f times the median\n", top,
                    ratio);
        return top < 32000 && ratio >= std::atof(argv[4]) ? 0 : 1;
    }
    if (softest < kQuiet || rms < kLoud) return 1;
    if (check == "loud") return 0;
    if (check == "pitches" && argc == 6) {
        // A window that holds one steady tone crosses zero twice a period; a glide or a
        // chord gives something between, which counts for neither.
        int heard[2] = {0, 0};
        for (const Window& w : windows) {
            for (int k = 0; k < 2; ++k) {
                const double f = std::atof(argv[4 + k]);
                if (std::fabs(w.hertz - f) < 0.04 * f) ++heard[k];
            }
        }
        std::printf("windows at %s Hz: %d, at %s Hz: %d, of %zu\n", argv[4], heard[0], argv[5],
                    heard[1], windows.size());
        return heard[0] >= 2 && heard[1] >= 2 ? 0 : 1;
    }
    if (check == "sweeps" && argc == 6) {
        const double lo = std::atof(argv[4]), hi = std::atof(argv[5]);
        double lowest = 1e9, highest = 0;
        for (const Window& w : windows) {
            lowest = std::min(lowest, w.hertz);
            highest = std::max(highest, w.hertz);
        }
        std::printf("pitch from %.0f to %.0f Hz\n", lowest, highest);
        return lowest < lo && highest > hi ? 0 : 1;
    }
    std::cerr << "unknown check " << check << '\n';
    return 2;
}
