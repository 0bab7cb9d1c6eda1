/* The screen of the LVGL model: an image object draws its descriptor at its
 * position, each pixel read as LVGL's decoders read indexed images
 * (lv_img_buf_get_px_color in LVGL 8, decode_indexed in LVGL 9): the palette
 * first, 2 or 4 entries of B, G, R, A, then rows, the leftmost pixel in the
 * most significant bits; LVGL 8's rows are (w * bpp + 7) / 8 bytes, LVGL
 * 9's `stride`. A descriptor whose fields are not as LVGL takes them is
 * said on standard error, and fails the run. */
#include "lvgl.h"
#include "panel.h"

#include <stdio.h>
#include <stdlib.h>

struct lv_obj_t {
    const void* src;
    int nine;
};

static struct lv_obj_t objects[8];
static int count;
static struct lv_obj_t screen;

static void wrong(const char* what)
{
    fprintf(stderr, "descriptor: %s\n", what);
    exit(3);
}

static char look(const uint8_t* entry)
{
    const uint32_t rgb = (uint32_t)entry[2] << 16 | (uint32_t)entry[1] << 8 | entry[0];
    if (entry[3] != 0xFF)
        wrong("a palette entry is not opaque");
    return rgb == 0x000000 ? 'K' : rgb == 0xFFFFFF ? 'W' : rgb == 0x555555 ? 'D' : rgb == 0xAAAAAA ? 'L' : '!';
}

static void draw(const struct lv_obj_t* obj, int32_t x0, int32_t y0)
{
    uint32_t w, h, bpp, stride;
    const uint8_t* data;
    if (obj->nine) {
        const lv_image_dsc_t* d = obj->src;
        if (d->header.magic != LV_IMAGE_HEADER_MAGIC || d->header.flags != 0)
            wrong("the LVGL 9 header's magic or flags");
        if (d->header.cf != LV_COLOR_FORMAT_I1 && d->header.cf != LV_COLOR_FORMAT_I2)
            wrong("the LVGL 9 colour format");
        w = d->header.w;
        h = d->header.h;
        bpp = d->header.cf == LV_COLOR_FORMAT_I2 ? 2 : 1;
        stride = d->header.stride;
        if (stride < (w * bpp + 7) / 8)
            wrong("the stride is shorter than a row");
        if (d->data_size != (4u << bpp) + stride * h)
            wrong("data_size");
        data = d->data;
    } else {
        const lv_img_dsc_t* d = obj->src;
        if (d->header.always_zero != 0 || d->header.reserved != 0)
            wrong("the LVGL 8 header's zero bits");
        if (d->header.cf != LV_IMG_CF_INDEXED_1BIT && d->header.cf != LV_IMG_CF_INDEXED_2BIT)
            wrong("the LVGL 8 colour format");
        w = d->header.w;
        h = d->header.h;
        bpp = d->header.cf == LV_IMG_CF_INDEXED_2BIT ? 2 : 1;
        stride = (w * bpp + 7) / 8;
        if (d->data_size != (4u << bpp) + stride * h)
            wrong("data_size");
        data = d->data;
    }
    const uint8_t* rows = data + (4u << bpp);
    for (uint32_t y = 0; y < h; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t byte = rows[y * stride + x * bpp / 8];
            const unsigned shift = bpp == 1 ? 7 - (x & 7) : 6 - (x & 3) * 2;
            const unsigned index = byte >> shift & ((1u << bpp) - 1);
            panel_set((int)(x0 + (int32_t)x), (int)(y0 + (int32_t)y), look(data + 4 * index));
        }
    }
}

lv_obj_t* lv_scr_act(void) { return &screen; }
lv_obj_t* lv_screen_active(void) { return &screen; }

static lv_obj_t* create(lv_obj_t* parent, int nine)
{
    if (parent != &screen || count == 8)
        wrong("an object made on no screen");
    objects[count].nine = nine;
    return &objects[count++];
}

lv_obj_t* lv_img_create(lv_obj_t* parent) { return create(parent, 0); }
lv_obj_t* lv_image_create(lv_obj_t* parent) { return create(parent, 1); }

void lv_img_set_src(lv_obj_t* obj, const void* src)
{
    if (obj->nine)
        wrong("an LVGL 9 object given an LVGL 8 call");
    obj->src = src;
}

void lv_image_set_src(lv_obj_t* obj, const void* src)
{
    if (!obj->nine)
        wrong("an LVGL 8 object given an LVGL 9 call");
    obj->src = src;
}

void lv_obj_set_pos(lv_obj_t* obj, int32_t x, int32_t y)
{
    if (!obj->src)
        wrong("an image without a source");
    draw(obj, x, y);
}

void show(void) { show_panel(); }
