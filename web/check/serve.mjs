// A small static web server for the web build's checks: serves one folder on 127.0.0.1, with
// the content types the page needs and no special headers, as any static server would.
//
//   node serve.mjs FOLDER PORT      (PORT 0: any free one; prints "serving http://127.0.0.1:N/")
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".script": "text/plain; charset=utf-8",
};

const [folderArgument, portArgument = "0"] = process.argv.slice(2);
if (!folderArgument) {
  console.error("usage: node serve.mjs FOLDER [PORT]");
  process.exit(2);
}
const folder = resolve(folderArgument);

const server = createServer(async (request, response) => {
  try {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    let file = normalize(join(folder, path));
    if (file !== folder && !file.startsWith(folder + sep)) throw Object.assign(new Error(), { code: "ENOENT" });
    if ((await stat(file)).isDirectory()) file = join(file, "index.html");
    const body = await readFile(file);
    response.writeHead(200, {
      "Content-Type": types[extname(file)] || "application/octet-stream",
      "Content-Length": body.length,
      "Cache-Control": "no-cache",
    });
    response.end(request.method === "HEAD" ? undefined : body);
  } catch (error) {
    const missing = error.code === "ENOENT" || error.code === "ENOTDIR";
    response.writeHead(missing ? 404 : 500, { "Content-Type": "text/plain" });
    response.end(missing ? "not found\n" : "error\n");
  }
});

server.listen(Number(portArgument), "127.0.0.1", () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/`);
});
for (const signal of ["SIGINT", "SIGTERM"]) process.on(signal, () => server.close(() => process.exit(0)));
