// Runs a Python program in MicroPython's WebAssembly port (npm
// @micropython/micropython-webassembly-pyscript, which has framebuf) and
// prints what it prints; a Python error fails the run.
//   node micropython.mjs PACKAGE_FOLDER PROGRAM.py
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import path from "node:path";

const [folder, program] = process.argv.slice(2);
const { loadMicroPython } = await import(pathToFileURL(path.join(folder, "micropython.mjs")).href);
const mp = await loadMicroPython({
  heapsize: 8 * 1024 * 1024,
  stdout: (line) => process.stdout.write(line + "\n"),
  stderr: (line) => process.stderr.write(line + "\n"),
});
try {
  mp.runPython(readFileSync(program, "utf8"));
} catch (error) {
  process.stderr.write(String(error) + "\n");
  process.exit(3);
}
