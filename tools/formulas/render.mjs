// Renders every formula of formulas.json (picture name -> TeX) to a
// self-contained SVG in app/images/. Run after changing a formula:
//   cd tools/formulas && npm install && npm run render
// The SVGs are committed; the program never runs this.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { mathjax } from 'mathjax-full/js/mathjax.js';
import { TeX } from 'mathjax-full/js/input/tex.js';
import { SVG } from 'mathjax-full/js/output/svg.js';
import { liteAdaptor } from 'mathjax-full/js/adaptors/liteAdaptor.js';
import { RegisterHTMLHandler } from 'mathjax-full/js/handlers/html.js';
import { AllPackages } from 'mathjax-full/js/input/tex/AllPackages.js';

const here = dirname(fileURLToPath(import.meta.url));
const out = join(here, '..', '..', 'app', 'images');
const formulas = JSON.parse(readFileSync(join(here, 'formulas.json'), 'utf8'));

const adaptor = liteAdaptor();
RegisterHTMLHandler(adaptor);
// fontCache 'none': every glyph is an inline path, no shared <defs>/<use>.
const doc = mathjax.document('', {
  InputJax: new TeX({ packages: AllPackages }),
  OutputJax: new SVG({ fontCache: 'none' }),
});

for (const [name, tex] of Object.entries(formulas)) {
  const node = doc.convert(tex, { display: true });
  let svg = adaptor.innerHTML(node);
  // Plain black ink and no browser-only attributes, for Qt's SVG renderer.
  svg = svg.replace(/currentColor/g, '#000000')
           .replace(/ style="[^"]*"/, '')
           .replace(/ role="img"| focusable="false"| aria-hidden="true"/g, '')
           .replace(/<svg /, '<svg xmlns:xlink="http://www.w3.org/1999/xlink" ');
  // Sizes in pixels (1 em = 16 px) instead of ex, which Qt does not read.
  const [, , , vw, vh] = svg.match(/viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"/);
  svg = svg.replace(/width="[\d.]+ex"/, `width="${(vw * 0.016).toFixed(1)}px"`)
           .replace(/height="[\d.]+ex"/, `height="${(vh * 0.016).toFixed(1)}px"`);
  writeFileSync(join(out, `${name}.svg`), svg + '\n');
  console.log(`${name}.svg`);
}
