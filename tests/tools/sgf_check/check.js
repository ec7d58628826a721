// Reads SGF files with an independent parser (@sabaki/sgf).
//
//   node check.js FILE
//     Prints the main line of FILE (in the character set its CA names),
//     one property per line:
//     "<node> <name> <value>", values with their line breaks and
//     backslashes written as \n and \\.
//
//   node check.js --compare LIST
//     LIST holds one pair of files a line, "<original>\t<copy>". For each
//     pair, prints "same" or "differs: <what>": the copy must hold the
//     original's main line as a single-line game (set-up stones, names,
//     komi, handicap, result, and node by node the moves and comments).
//     Three fields follow, each after a tab: "RE kept", "RE lost",
//     "RE changed" or "RE none" (the original has none); "passes <in the
//     original>/<in the copy>"; "moves <in the original>/<in the copy>".
const fs = require('fs');
const sgf = require('@sabaki/sgf');

function printMainLine(path) {
  const trees = sgf.parse(decode(fs.readFileSync(path)));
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
}

// The text of a file: a byte-order mark or a declared CA names its
// encoding; an undeclared one is UTF-8 when it decodes as such, else
// Latin-1. Line ends become LF.
function decode(bytes) {
  let start = 0;
  if (bytes.length >= 3 && bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) start = 3;
  const body = bytes.subarray(start);
  const first = sgf.parse(body.toString('latin1'));
  let ca = first.length > 0 && first[0].data.CA ? first[0].data.CA[0].trim().toLowerCase() : '';
  if (start === 3) ca = 'utf-8';
  let text;
  if (ca !== '' && ca !== 'utf-8' && ca !== 'utf8') {
    text = require('iconv-lite').decode(body, ca);
  } else {
    try {
      text = new TextDecoder('utf-8', {fatal: true}).decode(body);
    } catch (e) {
      if (ca !== '') throw e;
      text = body.toString('latin1');
    }
  }
  // CR LF, LF CR and a lone CR are one line break each.
  return text.replace(/\r\n|\n\r|\r/g, '\n');
}

function points(values) {
  const out = [];
  for (const v of values) {
    const corners = v.replace(/\s/g, '');
    for (const [x, y] of sgf.parseCompressedVertices(corners)) out.push(String.fromCharCode(97 + x, 97 + y));
  }
  return out;
}

// The main line (first child at every branch) as the fields compared.
// Nodes without a move add their comment to the node before; a move in the
// root is the first move; an empty move is a pass, and so is "tt" when it
// lies off the board.
function record(path) {
  const trees = sgf.parse(decode(fs.readFileSync(path)));
  if (trees.length < 1) throw new Error('no game');
  const root = trees[0];
  const one = (node, name, fallback) => (node.data[name] ? node.data[name][0] : fallback);
  const size = parseInt(one(root, 'SZ', '19'), 10);
  const setup = [];
  for (const [name, colour] of [['AB', 'B'], ['AW', 'W']]) {
    for (const p of points(root.data[name] || [])) setup.push(`${colour} ${p}`);
  }
  setup.sort();
  const r = {
    size,
    black: one(root, "PB", ""),
    white: one(root, "PW", ""),
    komi: parseFloat(one(root, 'KM', '0')) || 0,
    handicap: parseInt(one(root, 'HA', '0'), 10) || 0,
    result: one(root, 'RE', null),
    setup: setup.join(' '),
    nodes: [{move: 'root', comment: ''}],
  };
  const moveOf = (node) => {
    let move = null;
    for (const colour of ['B', 'W']) {
      let v = one(node, colour, null);
      if (v === null) continue;
      v = v.replace(/\s/g, '');
      if (v === '') {
        move = `${colour} pass`;
        continue;
      }
      const [x, y] = sgf.parseVertex(v);
      move = x >= size || y >= size || (v === 'tt' && size <= 19) ? `${colour} pass` : `${colour} ${v}`;
    }
    return move;
  };
  let node = root;
  for (let first = true; first || node.children.length > 0; first = false) {
    if (!first) node = node.children[0];
    const move = moveOf(node);
    const comment = one(node, 'C', '');
    if (move !== null) {
      r.nodes.push({move, comment});
    } else if (comment !== '') {
      const last = r.nodes[r.nodes.length - 1];
      last.comment = last.comment === '' ? comment : `${last.comment}\n\n${comment}`;
    }
  }
  return r;
}

function difference(a, b) {
  for (const field of ['size', 'black', 'white', 'handicap', 'setup', 'result', 'komi']) {
    if (a[field] !== b[field]) return `${field} ${JSON.stringify(a[field])} / ${JSON.stringify(b[field])}`;
  }
  if (a.nodes.length !== b.nodes.length) return `${a.nodes.length} / ${b.nodes.length} nodes`;
  for (let i = 0; i < a.nodes.length; ++i) {
    if (a.nodes[i].move !== b.nodes[i].move) return `node ${i}: ${a.nodes[i].move} / ${b.nodes[i].move}`;
    if (a.nodes[i].comment !== b.nodes[i].comment)
      return `node ${i} comment ${JSON.stringify(a.nodes[i].comment)} / ${JSON.stringify(b.nodes[i].comment)}`;
  }
  return null;
}

function compare(list) {
  const lines = fs.readFileSync(list, 'utf8').split('\n').filter((l) => l !== '');
  const out = [];
  for (const line of lines) {
    const [original, copy] = line.split('\t');
    let why;
    let figures = '';
    try {
      const a = record(original);
      const b = record(copy);
      why = difference(a, b);
      const re = a.result === null ? 'none' : b.result === null ? 'lost' : a.result === b.result ? 'kept' : 'changed';
      const passes = (r) => r.nodes.filter((n) => n.move.endsWith(' pass')).length;
      figures = `\tRE ${re}\tpasses ${passes(a)}/${passes(b)}\tmoves ${a.nodes.length - 1}/${b.nodes.length - 1}`;
    } catch (e) {
      why = `unreadable: ${e.message}`;
    }
    out.push((why === null ? 'same' : `differs: ${why}`) + figures);
  }
  process.stdout.write(out.join('\n') + (out.length ? '\n' : ''));
}

if (process.argv[2] === '--compare') {
  compare(process.argv[3]);
} else {
  printMainLine(process.argv[2]);
}
