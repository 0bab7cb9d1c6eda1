// embedded-graphics (0.8.1) as ImageRaw reads its data: rows, top first,
// each (width * bits + 7) / 8 bytes, the leftmost pixel in the most
// significant bits; BinaryColor takes a bit (On for 1), Gray2 two (3 white,
// 0 black). The display draws On as ink on e-paper and as light on an
// OLED (the `oled` cfg): epd-waveshare maps On to black, ssd1306 sets the
// pixel. The test program includes the frame's module and its call, then
// prints the panel a character a pixel.
#![allow(dead_code)]

use std::marker::PhantomData;

pub trait PixelColor {
    const BITS: usize;
    fn look(value: u8) -> char;
}
pub struct BinaryColor;
pub struct Gray2;
impl PixelColor for BinaryColor {
    const BITS: usize = 1;
    fn look(value: u8) -> char {
        let on = value != 0;
        if cfg!(oled) {
            if on { 'W' } else { 'K' }
        } else if on {
            'K'
        } else {
            'W'
        }
    }
}
impl PixelColor for Gray2 {
    const BITS: usize = 2;
    fn look(value: u8) -> char {
        ['K', 'D', 'L', 'W'][value as usize]
    }
}

pub struct ImageRaw<'a, C> {
    data: &'a [u8],
    width: u32,
    color: PhantomData<C>,
}
impl<'a, C: PixelColor> ImageRaw<'a, C> {
    pub const fn new(data: &'a [u8], width: u32) -> Self {
        ImageRaw { data, width, color: PhantomData }
    }
    fn bytes_per_row(&self) -> usize {
        (self.width as usize * C::BITS + 7) / 8
    }
    fn height(&self) -> usize {
        self.data.len() / self.bytes_per_row()
    }
    fn pixel(&self, x: usize, y: usize) -> u8 {
        let byte = self.data[y * self.bytes_per_row() + x * C::BITS / 8];
        let first_pixel_shift = 8 - C::BITS;
        let shift = first_pixel_shift - (x * C::BITS) % 8;
        (byte >> shift) & ((1u16 << C::BITS) - 1) as u8
    }
}

#[derive(Clone, Copy)]
pub struct Point {
    pub x: i32,
    pub y: i32,
}
impl Point {
    pub const fn new(x: i32, y: i32) -> Self {
        Point { x, y }
    }
}

pub struct Display {
    pub pixels: Vec<Vec<char>>,
}

pub struct Image<'a, T> {
    raw: &'a T,
    at: Point,
}
impl<'a, 'b, C: PixelColor> Image<'a, ImageRaw<'b, C>> {
    pub fn new(raw: &'a ImageRaw<'b, C>, at: Point) -> Self {
        Image { raw, at }
    }
    pub fn draw(&self, display: &mut Display) -> Result<(), ()> {
        for y in 0..self.raw.height() {
            for x in 0..self.raw.width as usize {
                let (px, py) = (self.at.x + x as i32, self.at.y + y as i32);
                if py >= 0 && (py as usize) < display.pixels.len() && px >= 0
                    && (px as usize) < display.pixels[0].len()
                {
                    display.pixels[py as usize][px as usize] = C::look(self.raw.pixel(x, y));
                }
            }
        }
        Ok(())
    }
}
