// The picture comparison on fixtures made from a stored reference picture: what the game draws
// over it (an instruction band, a car, the radar, a light bar) painted in, and then broken the
// way a player would notice. Every break must fail on every stored picture; the thin
// differences a GL driver makes must pass.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "picture/PictureDiff.h"

namespace {

using picture::Picture;
using picture::PictureDiff;

struct Rgb {
    int r, g, b;
};

Picture fromSurface(SDL_Surface* surface) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);
    Picture p{rgba->w, rgba->h,
              std::vector<std::uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(p.at(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return p;
}

std::vector<std::filesystem::path> storedPictures() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(BL_PICTURE_REFS)) {
        if (entry.path().extension() == ".png") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

Picture load(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return {};
    Picture p = fromSurface(loaded);
    SDL_FreeSurface(loaded);
    return p;
}

void blend(Picture& p, int x, int y, Rgb c, double alpha) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) return;
    std::uint8_t* px = p.at(x, y);
    const int channels[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        px[i] = static_cast<std::uint8_t>(std::lround(px[i] * (1 - alpha) + channels[i] * alpha));
    }
}

void fillRect(Picture& p, int x0, int y0, int w, int h, Rgb c, double alpha = 1) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) blend(p, x, y, c, alpha);
}

void fillDisc(Picture& p, double cx, double cy, double radius, Rgb c, double alpha = 1) {
    for (int y = static_cast<int>(cy - radius) - 1; y <= cy + radius + 1; ++y) {
        for (int x = static_cast<int>(cx - radius) - 1; x <= cx + radius + 1; ++x) {
            // Coverage from the distance of the pixel's centre, a pixel wide, as GL smooths it.
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            if (cover > 0) blend(p, x, y, c, alpha * cover);
        }
    }
}

void drawText(Picture& p, int x0, int y0, const char* text, int size) {
    TTF_Font* font = TTF_OpenFont(BL_TEST_FONT, size);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text, SDL_Color{255, 255, 255, 255});
    ASSERT_NE(drawn, nullptr) << TTF_GetError();
    Picture glyphs = fromSurface(drawn);
    SDL_FreeSurface(drawn);
    TTF_CloseFont(font);
    for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x)
            blend(p, x0 + x, y0 + y, {255, 255, 255}, glyphs.at(x, y)[3] / 255.0);
}

// The level's instructions on their band, as the HUD shows them: one line or two.
void instructions(Picture& p, bool secondLine) {
    fillRect(p, 220, 136, 840, 80, {20, 30, 60}, 0.55);
    drawText(p, 220, 136, "Start the engine and ram the getaway car", 30);
    if (secondLine) drawText(p, 220, 178, "until it stops.", 30);
}

// The getaway car far down the road: its body, roof and wheels.
void farCar(Picture& p) {
    fillRect(p, 631, 244, 18, 12, {20, 20, 24});
    fillRect(p, 632, 244, 16, 9, {196, 32, 36});
    fillRect(p, 635, 244, 10, 4, {120, 18, 22});
}

// The radar in the corner, with its marker (the suspect) above the centre.
void radar(Picture& p, bool marker, double markerX = 120) {
    fillDisc(p, 120, 243, 95, {40, 44, 60}, 0.85);
    if (marker) {
        fillDisc(p, markerX, 220, 8, {255, 255, 255});
        fillDisc(p, markerX, 220, 6, {230, 30, 40});
    }
}

// The police car's light bar from behind: red left, blue right (or swapped).
void lightBar(Picture& p, bool swapped) {
    const Rgb red{232, 24, 36};
    const Rgb blue{40, 90, 240};
    fillRect(p, 608, 326, 62, 10, {16, 16, 20});
    fillRect(p, 611, 328, 28, 6, swapped ? blue : red);
    fillRect(p, 641, 328, 28, 6, swapped ? red : blue);
}

void brighten(Picture& p, int levels) {
    for (size_t i = 0; i < p.rgba.size(); ++i) {
        if (i % 4 != 3) p.rgba[i] = static_cast<std::uint8_t>(std::min(255, p.rgba[i] + levels));
    }
}

// What the reference shows and what was drawn instead, each painted over a stored picture.
struct Case {
    const char* what;
    std::function<void(Picture&)> reference;
    std::function<void(Picture&)> drawn;
};

class PictureDiffTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }

    // Runs every case on every stored reference picture; expects each to match or not.
    static void expectAll(const std::vector<Case>& cases, bool match) {
        std::vector<std::filesystem::path> files = storedPictures();
        ASSERT_FALSE(files.empty()) << "no pictures in " << BL_PICTURE_REFS;
        for (const auto& file : files) {
            Picture stored = load(file);
            ASSERT_GT(stored.width, 0) << file;
            for (const Case& c : cases) {
                SCOPED_TRACE(file.filename().string() + ": " + c.what);
                Picture reference = stored;
                c.reference(reference);
                Picture drawn = stored;
                c.drawn(drawn);
                picture::Difference d = PictureDiff::compare(drawn, reference);
                EXPECT_EQ(d.matches(), match) << d.describe();
            }
        }
    }
};

TEST_F(PictureDiffTest, WhatAPlayerWouldNoticeFails) {
    auto nothing = [](Picture&) {};
    expectAll(
        {
            {"a line of the instructions missing", [](Picture& p) { instructions(p, true); },
             [](Picture& p) { instructions(p, false); }},
            {"the getaway car gone", farCar, nothing},
            {"the radar's marker gone", [](Picture& p) { radar(p, true); },
             [](Picture& p) { radar(p, false); }},
            {"the radar's marker 4 pixels to the right", [](Picture& p) { radar(p, true); },
             [](Picture& p) { radar(p, true, 124); }},
            {"the light bar's colours swapped", [](Picture& p) { lightBar(p, false); },
             [](Picture& p) { lightBar(p, true); }},
            {"the radar's marker 2 pixels to the right", [](Picture& p) { radar(p, true); },
             [](Picture& p) { radar(p, true, 122); }},
            {"the light bar's colours swapped", [](Picture& p) { lightBar(p, false); },
             [](Picture& p) { lightBar(p, true); }},
            {"the whole picture 20 levels brighter", nothing, [](Picture& p) { brighten(p, 20); }},
            {"the whole picture 4 levels brighter", nothing, [](Picture& p) { brighten(p, 4); }},
        },
        false);
}

// What another GL driver or version may change without anyone seeing it.
TEST_F(PictureDiffTest, ADriversThinDifferencesPass) {
    auto nothing = [](Picture&) {};
    expectAll(
        {
            {"the same picture", nothing, nothing},
            {"every channel up to 2 levels off either way", nothing,
             [](Picture& p) {
                 std::mt19937 random(7);
                 std::uniform_int_distribution<int> off(-2, 2);
                 for (size_t i = 0; i < p.rgba.size(); ++i) {
                     if (i % 4 != 3)
                         p.rgba[i] =
                             static_cast<std::uint8_t>(std::clamp(p.rgba[i] + off(random), 0, 255));
                 }
             }},
            {"one pixel in 400 of another colour", nothing,
             [](Picture& p) {
                 std::mt19937 random(11);
                 std::uniform_int_distribution<int> pixel(0, p.width * p.height - 1);
                 for (int i = 0; i < p.width * p.height / 400; ++i) {
                     std::uint8_t* px = p.rgba.data() + static_cast<size_t>(pixel(random)) * 4;
                     for (int c = 0; c < 3; ++c) px[c] = static_cast<std::uint8_t>(255 - px[c]);
                 }
             }},
            {"the light bar's edges a third of a pixel over",
             [](Picture& p) { lightBar(p, false); },
             [](Picture& p) {
                 lightBar(p, false);
                 // Each lamp's left and right columns a third covered by its neighbour's colour.
                 for (int x : {611, 638, 641, 668}) {
                     int beside = (x == 611 || x == 641) ? x - 1 : x + 1;
                     for (int y = 328; y < 334; ++y) {
                         const std::uint8_t* n = p.at(beside, y);
                         blend(p, x, y, {n[0], n[1], n[2]}, 1.0 / 3);
                     }
                 }
             }},
        },
        true);
}

// Pictures of other sizes never match; a picture smaller than a patch is one patch.
TEST(PictureDiff, SizesAndSmallPictures) {
    auto plain = [](int w, int h) {
        return Picture{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 100)};
    };
    EXPECT_FALSE(PictureDiff::compare(plain(8, 8), plain(8, 9)).matches());
    EXPECT_TRUE(PictureDiff::compare(plain(0, 0), plain(0, 0)).matches());

    struct Small {
        int width, height, changed;
        bool matches;
    };
    for (Small s : {Small{4, 4, 0, true}, Small{4, 4, 1, false}, Small{400, 3, 2, true},
                    Small{400, 3, 4, false}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ", " +
                     std::to_string(s.changed) + " pixels 100 levels off");
        Picture reference = plain(s.width, s.height);
        Picture drawn = reference;
        for (int i = 0; i < s.changed; ++i) drawn.at(i * 2, 0)[0] = 200;
        EXPECT_EQ(PictureDiff::compare(drawn, reference).matches(), s.matches);
    }
}

}  // namespace
