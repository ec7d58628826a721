// Prints the main line of an SGF file as parsed by @sabaki/sgf, one
// property per line: "<node> <name> <value>", values with their line
// breaks and backslashes written as \n and \\.
const fs = require('fs');
const sgf = require('@sabaki/sgf');

const text = fs.readFileSync(process.argv[2], 'latin1');
const trees = sgf.parse(text);
if (trees.length !== 1) throw new Error(`${trees.length} game trees`);
let node = trees[0];
let index = 0;
const out = [];
for (;;) {
  for (const [name, values] of Object.entries(node.data)) {
    for (const v of values) out.push(`${index} ${name} ${v.replace(/\\/g, '\\\\').replace(/\n/g, '\\n')}`);
  }
  if (node.children.length === 0) break;
  if (node.children.length !== 1) throw new Error('variations');
  node = node.children[0];
  ++index;
}
process.stdout.write(out.join('\n') + '\n');
