/* LVGL's image descriptors as its headers lay them out, LVGL 8
 * (release/v8.3, src/draw/lv_img_buf.h) and LVGL 9 (v9.0 to v9.5,
 * src/draw/lv_image_dsc.h), for a little-endian machine, and the few calls
 * that show an image, which this model draws on the panel. */
#ifndef LVGL_H
#define LVGL_H

#include <stdint.h>

/* LVGL 8 */
typedef struct {
    uint32_t cf : 5;
    uint32_t always_zero : 3;
    uint32_t reserved : 2;
    uint32_t w : 11;
    uint32_t h : 11;
} lv_img_header_t;
typedef struct {
    lv_img_header_t header;
    uint32_t data_size;
    const uint8_t* data;
} lv_img_dsc_t;
enum { LV_IMG_CF_INDEXED_1BIT = 7, LV_IMG_CF_INDEXED_2BIT = 8 };

/* LVGL 9 */
#define LV_IMAGE_HEADER_MAGIC (0x19)
typedef struct {
    uint32_t magic : 8;
    uint32_t cf : 8;
    uint32_t flags : 16;
    uint32_t w : 16;
    uint32_t h : 16;
    uint32_t stride : 16;
    uint32_t reserved_2 : 16;
} lv_image_header_t;
typedef struct {
    lv_image_header_t header;
    uint32_t data_size;
    const uint8_t* data;
    const void* reserved;
    const void* reserved_2;
} lv_image_dsc_t;
enum { LV_COLOR_FORMAT_I1 = 0x07, LV_COLOR_FORMAT_I2 = 0x08 };

typedef struct lv_obj_t lv_obj_t;
lv_obj_t* lv_scr_act(void);
lv_obj_t* lv_img_create(lv_obj_t* parent);
void lv_img_set_src(lv_obj_t* obj, const void* src);
lv_obj_t* lv_screen_active(void);
lv_obj_t* lv_image_create(lv_obj_t* parent);
void lv_image_set_src(lv_obj_t* obj, const void* src);
void lv_obj_set_pos(lv_obj_t* obj, int32_t x, int32_t y);

#endif
