// Compares two pictures of the game cell by cell, by their mean colours, so a picture drawn
// by the browser's WebGL can be held against the desktop's picture of the same frame even
// though the two rasterisers differ in the last bit of every edge. The browser decodes the
// PNGs: no image library is needed here.
export const GRID = { columns: 6, rows: 12 };

// Mean RGB of every cell of each picture, row by row from the top.
async function cellMeans(page, pngs) {
  return page.evaluate(async ({ images, grid }) => {
    const means = [];
    for (const base64 of images) {
      const image = new Image();
      image.src = "data:image/png;base64," + base64;
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = grid.columns * 16;
      canvas.height = grid.rows * 16;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0, canvas.width, canvas.height);
      const pixels = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const cells = [];
      for (let row = 0; row < grid.rows; ++row) {
        for (let column = 0; column < grid.columns; ++column) {
          const sum = [0, 0, 0];
          for (let y = row * 16; y < row * 16 + 16; ++y) {
            for (let x = column * 16; x < column * 16 + 16; ++x) {
              const at = (y * canvas.width + x) * 4;
              for (let c = 0; c < 3; ++c) sum[c] += pixels[at + c];
            }
          }
          cells.push(sum.map((s) => s / 256));
        }
      }
      means.push(cells);
    }
    return means;
  }, { images: pngs.map((png) => png.toString("base64")), grid: GRID });
}

// How the browser's picture differs from the desktop's: per cell the largest channel
// difference of the mean colours, and how many distinct colours the browser's cells hold
// (a blank or one-colour canvas has one).
export async function comparePictures(page, browserPng, desktopPng) {
  const [browser, desktop] = await cellMeans(page, [browserPng, desktopPng]);
  const differences = browser.map((cell, i) => Math.max(...cell.map((v, c) => Math.abs(v - desktop[i][c]))));
  const distinct = new Set(browser.map((cell) => cell.map((v) => Math.round(v / 16)).join(","))).size;
  return { differences, distinct, browser, desktop };
}
