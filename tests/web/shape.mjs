// How far apart two screenshots are in shape: both scaled down to a coarse grid (the layout's
// blocks of colour, not its pixels), then the mean difference of the cells' colours, from 0 (the
// same) to 1. Worked out in a blank page of the test's browser, which decodes the PNGs.
const GRID = { w: 18, h: 32 };

export async function shapeDistance(context, pngA, pngB) {
  const page = await context.newPage();
  try {
    return await page.evaluate(async ({ a, b, grid }) => {
      const cells = async (b64) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + b64;
        await img.decode();
        // Halving steps first, so that every pixel counts in its cell.
        let src = img, w = img.width, h = img.height;
        while (w / 2 >= grid.w && h / 2 >= grid.h) {
          const c = new OffscreenCanvas(Math.round(w / 2), Math.round(h / 2));
          c.getContext('2d').drawImage(src, 0, 0, c.width, c.height);
          src = c; w = c.width; h = c.height;
        }
        const c = new OffscreenCanvas(grid.w, grid.h);
        const g = c.getContext('2d');
        g.imageSmoothingQuality = 'high';
        g.drawImage(src, 0, 0, grid.w, grid.h);
        return g.getImageData(0, 0, grid.w, grid.h).data;
      };
      const [pa, pb] = await Promise.all([cells(a), cells(b)]);
      let sum = 0;
      for (let i = 0; i < pa.length; i += 4)
        sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
      return sum / (grid.w * grid.h * 3 * 255);
    }, { a: pngA.toString('base64'), b: pngB.toString('base64'), grid: GRID });
  } finally {
    await page.close();
  }
}
