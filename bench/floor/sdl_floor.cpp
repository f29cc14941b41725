// The floor for start-up: a process that initialises SDL, draws one frame with the software
// renderer at the app's size, saves it as a PNG when given a file (as padshelf's screenshot does)
// and exits.
// bench_start_time compares padshelf with it.
#include <SDL.h>
#include <SDL_image.h>

int main(int argc, char** argv) {
  if (argc > 2) return 2;
  if (SDL_Init(SDL_INIT_EVENTS) != 0) return 1;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 20, 30, 60, 255);
  SDL_RenderClear(renderer);
  SDL_SetRenderDrawColor(renderer, 240, 200, 40, 255);
  const SDL_Rect box{70, 400, 400, 160};
  SDL_RenderFillRect(renderer, &box);
  SDL_RenderPresent(renderer);
  const int saved = argc == 2 ? IMG_SavePNG(surface, argv[1]) : 0;
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  SDL_Quit();
  return saved == 0 ? 0 : 1;
}
