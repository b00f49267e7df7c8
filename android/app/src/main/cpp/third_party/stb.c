/* stb's image reading and writing, compiled once: Debian's libstb ships this code compiled, and
   the engine includes only the declarations. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
