"""SSIM of logos made from photographs; see scripts/bench-convert.

Usage: bench-convert-quality.py ZEDOVUDE_CLI WORK_DIR PHOTO...

Everything is measured independently of the program: ImageMagick decodes the
photographs and reads the logos back, numpy does the rest. The reference is
the photograph's luminance in linear light, area-averaged to 100 x 58 (the
whole picture, stretched, as ImageMagick's "-resize 100x58!" does; the
program runs with --fit stretch to match). Each logo's greys are taken to
linear light, blurred with a Gaussian of sigma 1 pixel, and compared with the
reference by SSIM (11 x 11 Gaussian window, sigma 1.5) on the sRGB-encoded
scale.
"""
import os
import subprocess
import sys

import numpy as np

W, H = 100, 58


def srgb_to_linear(v):
    return np.where(v <= 0.04045, v / 12.92, ((v + 0.055) / 1.055) ** 2.4)


def linear_to_srgb(v):
    v = np.clip(v, 0, 1)
    return np.where(v <= 0.0031308, v * 12.92, 1.055 * v ** (1 / 2.4) - 0.055)


def read_pnm(path_args):
    data = subprocess.run(["convert", *path_args, "-strip", "-depth", "16", "ppm:-"], check=True,
                          capture_output=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(data[pos + 1:pos + 1 + width * height * 6], dtype=">u2")
    return pixels.reshape(height, width, 3).astype(np.float64) / 65535


def area_weights(n_in, n_out):
    weights = np.zeros((n_out, n_in))
    step = n_in / n_out
    for i in range(n_out):
        lo, hi = i * step, (i + 1) * step
        for j in range(int(np.floor(lo)), min(int(np.ceil(hi)), n_in)):
            weights[i, j] = (min(hi, j + 1) - max(lo, j)) / step
    return weights


def reference(photo):
    rgb = srgb_to_linear(read_pnm([photo]))
    grey = rgb @ np.array([0.2126, 0.7152, 0.0722])
    return area_weights(grey.shape[0], H) @ grey @ area_weights(grey.shape[1], W).T


def logo_linear(bmp):
    return srgb_to_linear(read_pnm([bmp])[:, :, 1])


def gaussian_kernel(sigma, radius):
    x = np.arange(-radius, radius + 1)
    k = np.exp(-x * x / (2 * sigma * sigma))
    return k / k.sum()


def filter2(image, kernel):
    r = len(kernel) // 2
    padded = np.pad(image, r, mode="reflect")
    rows = sum(kernel[i] * padded[:, i:i + image.shape[1]] for i in range(len(kernel)))
    return sum(kernel[i] * rows[i:i + image.shape[0], :] for i in range(len(kernel)))


def ssim(a, b):
    k = gaussian_kernel(1.5, 5)
    c1, c2 = 0.01 ** 2, 0.03 ** 2
    ma, mb = filter2(a, k), filter2(b, k)
    va = filter2(a * a, k) - ma * ma
    vb = filter2(b * b, k) - mb * mb
    cov = filter2(a * b, k) - ma * mb
    return float(np.mean(((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2))))


def score(bmp, ref):
    seen = filter2(logo_linear(bmp), gaussian_kernel(1.0, 3))
    return ssim(linear_to_srgb(seen), linear_to_srgb(ref))


def main():
    cli, work, photos = sys.argv[1], sys.argv[2], sys.argv[3:]
    palette = os.path.join(work, "palette.png")
    subprocess.run(["convert", "-size", "1x4", "xc:black", "xc:#808080", "xc:#C0C0C0", "xc:white", "-append",
                    palette], check=True)
    variants = {
        "zedovude": [],
        "zd-atkinson": ["--dither", "atkinson"],
        "zd-ordered": ["--dither", "ordered"],
    }
    names = list(variants) + ["ImageMagick"]
    print("Quality: SSIM against the photograph at 100 x 58 (higher is better)")
    print(f"{'photograph':<20}" + "".join(f"{n:>14}" for n in names))
    totals = {n: [] for n in names}
    for photo in photos:
        ref = reference(photo)
        row = {}
        for name, options in variants.items():
            out = os.path.join(work, name + ".bmp")
            subprocess.run([cli, "convert", photo, out, "--fit", "stretch", *options], check=True)
            row[name] = score(out, ref)
        magick = os.path.join(work, "magick.bmp")
        subprocess.run(["convert", photo, "-colorspace", "gray", "-resize", "100x58!", "-dither", "FloydSteinberg",
                        "-remap", palette, "BMP3:" + magick], check=True)
        row["ImageMagick"] = score(magick, ref)
        for n in names:
            totals[n].append(row[n])
        print(f"{os.path.basename(photo):<20}" + "".join(f"{row[n]:>14.4f}" for n in names))
    print(f"{'average':<20}" + "".join(f"{np.mean(totals[n]):>14.4f}" for n in names))
    gain = np.mean(totals["zedovude"]) - np.mean(totals["ImageMagick"])
    print(f"zedovude - ImageMagick: {gain:+.4f}")


if __name__ == "__main__":
    main()
