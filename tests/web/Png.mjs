// Just enough PNG for comparing screenshots: 8-bit RGB or RGBA, not interlaced (what Chromium and
// the game's own screenshots write). Returns { width, height, rgba }.
import { inflateSync } from 'node:zlib';

export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47) {
    throw new Error('not a PNG');
  }
  let offset = 8;
  let width = 0, height = 0, colorType = 0, depth = 0, interlace = 0;
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colorType = body[9];
      interlace = body[12];
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    offset += 12 + length;
  }
  if (depth !== 8 || (colorType !== 2 && colorType !== 6) || interlace !== 0) {
    throw new Error(`unsupported PNG (depth ${depth}, colour type ${colorType}, interlace ${interlace})`);
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      out[(y * width + x) * 4] = line[x * channels];
      out[(y * width + x) * 4 + 1] = line[x * channels + 1];
      out[(y * width + x) * 4 + 2] = line[x * channels + 2];
      out[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, rgba: out };
}

// Mean absolute difference per colour channel (0-255) between two same-sized pictures, compared
// as averages over `block`-pixel squares so that a pixel's shift or antialiasing counts little.
// `region` ({x, y, w, h} in pixels) limits the comparison.
export function meanDifference(a, b, { block = 8, region } = {}) {
  if (a.width !== b.width || a.height !== b.height) {
    throw new Error(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
  }
  const r = region ?? { x: 0, y: 0, w: a.width, h: a.height };
  let total = 0, count = 0;
  for (let by = r.y; by + block <= r.y + r.h; by += block) {
    for (let bx = r.x; bx + block <= r.x + r.w; bx += block) {
      for (let ch = 0; ch < 3; ++ch) {
        let sa = 0, sb = 0;
        for (let y = by; y < by + block; ++y) {
          for (let x = bx; x < bx + block; ++x) {
            const i = (y * a.width + x) * 4 + ch;
            sa += a.rgba[i];
            sb += b.rgba[i];
          }
        }
        total += Math.abs(sa - sb) / (block * block);
        ++count;
      }
    }
  }
  return count ? total / count : 0;
}

// How far the picture is from one flat colour: the spread of its block averages (0 = uniform).
export function spread(picture) {
  const flat = { width: picture.width, height: picture.height, rgba: Buffer.alloc(picture.rgba.length) };
  for (let i = 0; i < picture.rgba.length; i += 4) {
    flat.rgba[i] = picture.rgba[0];
    flat.rgba[i + 1] = picture.rgba[1];
    flat.rgba[i + 2] = picture.rgba[2];
  }
  return meanDifference(picture, flat);
}
