// sprite_sheet: draws every sprite of a folder the way the game draws them (SDL2_image's SVG
// rasteriser) into one contact sheet, each picture named under it, to look at them all at once.
//
//   sprite_sheet data/sprites sheet.png [CELL [COLUMNS]]  writes the sheet: CELL pixels a
//                                                       picture (160), COLUMNS across (8)
//   sprite_sheet --check data/sprites                   exits 1 if any sprite draws nothing
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Sprite {
    std::string name;
    // Null when the picture could not be rasterised; sheet() frees the others.
    SDL_Surface* surface = nullptr;
};

std::vector<fs::path> svgFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting keeps the sheet and the check's messages in
    // the same order from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

// The sprite fitted into a square of `size` pixels, as the renderer would ask for it.
SDL_Surface* rasterise(const fs::path& file, int size) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    // The stream reads straight from the string's memory without copying it, so svg must live
    // until the stream is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    // The aspect ratio is kept, so one side may come out shorter than size: a 100 by 50 drawing at
    // 160 gives 160 by 80. The loader leaves the stream open, hence the close below.
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    return s;
}

// True when some pixel is not fully transparent.
bool drawsSomething(SDL_Surface* s) {
    // Converting first gives one known layout whatever the loader returned: four bytes a pixel,
    // with alpha as the fourth byte on a little-endian machine. Rows are stepped by pitch, since
    // they may be padded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    bool any = false;
    for (int y = 0; y < rgba->h && !any; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w && !any; ++x) any = row[x * 4 + 3] != 0;
    }
    SDL_FreeSurface(rgba);
    return any;
}

// Reports each faulty sprite and carries on, so one run lists them all. A null surface means the
// loader failed, and its error text is printed instead.
int check(const fs::path& dir) {
    int bad = 0, count = 0;
    for (const fs::path& file : svgFiles(dir)) {
        ++count;
        SDL_Surface* s = rasterise(file, 64);
        if (!s || !drawsSomething(s)) {
            std::fprintf(stderr, "%s: %s\n", file.string().c_str(),
                         s ? "draws nothing" : IMG_GetError());
            ++bad;
        }
        if (s) SDL_FreeSurface(s);
    }
    std::printf("%d sprites drawn, %d faulty\n", count, bad);
    // A folder without sprites also fails, so a mistyped path does not pass as a clean check.
    return bad == 0 && count > 0 ? 0 : 1;
}

int sheet(const fs::path& dir, const fs::path& out, int cell, int columns) {
    TTF_Init();
    // The font is optional: if it cannot be opened, the sheet is drawn without names.
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 12);
    std::vector<Sprite> sprites;
    for (const fs::path& file : svgFiles(dir)) {
        // The name is the path below the folder without its extension, so ui/a.svg becomes ui/a
        // and equal file names in different subfolders stay distinct.
        fs::path name = file.lexically_relative(dir);
        name.replace_extension();
        sprites.push_back({name.generic_string(), rasterise(file, cell)});
    }
    const int label = 18, pad = 6;
    // Rounds up so a partly filled last row gets its space: 17 sprites in 8 columns give (17 + 7)
    // / 8 = 3 rows.
    const int rows = (static_cast<int>(sprites.size()) + columns - 1) / columns;
    // Each cell carries its padding on the right and below, and the final pad adds the left and
    // top margins. With cell 160, 8 columns and 3 rows the page is 1334 by 558.
    const int w = columns * (cell + pad) + pad, h = rows * (cell + label + pad) + pad;
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_FillRect(page, nullptr, SDL_MapRGB(page->format, 40, 40, 40));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        // With the default sizes, index 9 falls in column 1 of row 1, at x = 6 + 166 = 172 and y =
        // 6 + 184 = 190.
        const int cx = pad + static_cast<int>(i % columns) * (cell + pad);
        const int cy = pad + static_cast<int>(i / columns) * (cell + label + pad);
        // A checkerboard behind each picture shows what is transparent.
        for (int y = 0; y < cell; y += 16)
            for (int x = 0; x < cell; x += 16) {
                // The last tiles are cut at the cell's edge: in a cell of 100, the tile at 96 is 4
                // pixels wide.
                SDL_Rect r{cx + x, cy + y, std::min(16, cell - x), std::min(16, cell - y)};
                const bool dark = ((x + y) / 16) % 2;
                SDL_FillRect(page, &r,
                             dark ? SDL_MapRGB(page->format, 120, 120, 120)
                                  : SDL_MapRGB(page->format, 160, 160, 160));
            }
        // A sprite that failed to load leaves a bare checkerboard above its name and does not
        // affect the exit status.
        if (SDL_Surface* s = sprites[i].surface) {
            // Centres a picture that is shorter on one side: 160 by 80 in a cell of 160 starts 40
            // pixels down.
            SDL_Rect to{cx + (cell - s->w) / 2, cy + (cell - s->h) / 2, s->w, s->h};
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(s, nullptr, page, &to);
        }
        if (font) {
            SDL_Surface* t = TTF_RenderUTF8_Blended(font, sprites[i].name.c_str(),
                                                    SDL_Color{255, 255, 255, 255});
            SDL_Rect to{cx, cy + cell + 2, t->w, t->h};
            SDL_BlitSurface(t, nullptr, page, &to);
            SDL_FreeSurface(t);
        }
    }
    const int status = IMG_SavePNG(page, out.string().c_str()) == 0 ? 0 : 1;
    for (Sprite& s : sprites)
        if (s.surface) SDL_FreeSurface(s.surface);
    SDL_FreeSurface(page);
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    std::printf("%zu sprites on %s\n", sprites.size(), out.string().c_str());
    return status;
}

}  // namespace

int run(int argc, char** argv) {
    // Tested before the sheet form, which would also accept three arguments and take --check for a
    // folder.
    if (argc == 3 && std::string(argv[1]) == "--check") return check(argv[2]);
    if (argc >= 3 && argc <= 5) {
        const int cell = argc >= 4 ? std::atoi(argv[3]) : 160;
        const int columns = argc == 5 ? std::atoi(argv[4]) : 8;
        // atoi gives 0 for text that is not a number, so such input falls outside these ranges and
        // ends in the usage message. The lower bound on columns also keeps sheet() from dividing
        // by zero.
        if (cell >= 16 && cell <= 2048 && columns >= 1 && columns <= 64)
            return sheet(argv[1], argv[2], cell, columns);
    }
    std::fprintf(stderr,
                 "usage: sprite_sheet DIR OUT.png [CELL [COLUMNS]] | sprite_sheet --check DIR\n");
    // Status 2 marks a wrong command line, apart from the 1 of a failed check or an unwritten
    // sheet.
    return 2;
}

int main(int argc, char** argv) {
    const int status = run(argc, argv);
    SDL_Quit();  // frees SDL's per-thread error text
    return status;
}
