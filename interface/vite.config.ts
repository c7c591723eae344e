/// <reference types="vitest/config" />
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { defineConfig, transformWithEsbuild, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';

const fromHere = (path: string) => fileURLToPath(new URL(path, import.meta.url));

// The program's version is written once, in version.json, which the native build reads too.
const { version } = JSON.parse(readFileSync(fromHere('../version.json'), 'utf8')) as { version: string };

// Every emitted script names the release it belongs to; added once the scripts
// are minified, which would drop the comment.
const releaseBanner = (): Plugin => ({
  name: 'release-banner',
  generateBundle(_options, bundle) {
    for (const file of Object.values(bundle)) {
      if (file.type === 'chunk') file.code = `/*! Tarvane Admin ${version} */\n${file.code}`;
    }
  },
});

// The interface texts are written as one module per language and namespace
// (src/i18n/locales/<language>/<namespace>.ts). The page gets each language's
// tree as one JSON text: a string costs the entry script almost nothing to
// load, and a tree is parsed only when its language is first needed, where
// three trees of object literals would all be compiled and built at start.
const languageTreesId = 'virtual:language-trees';
const languageTrees = (): Plugin => ({
  name: 'language-trees',
  resolveId: (id) => (id === languageTreesId ? `\0${languageTreesId}` : undefined),
  async load(id) {
    if (id !== `\0${languageTreesId}`) return undefined;
    const root = fromHere('./src/i18n/locales');
    const packed: Record<string, string> = {};
    for (const language of readdirSync(root, { withFileTypes: true }).filter((entry) => entry.isDirectory())) {
      const tree: Record<string, unknown> = {};
      for (const file of readdirSync(join(root, language.name))
        .filter((name) => name.endsWith('.ts'))
        .sort()) {
        const path = join(root, language.name, file);
        this.addWatchFile(path);
        const { code } = await transformWithEsbuild(readFileSync(path, 'utf8'), path, { loader: 'ts', format: 'cjs' });
        const module = { exports: {} as { default?: unknown } };
        new Function('module', 'exports', code)(module, module.exports);
        tree[file.slice(0, -'.ts'.length)] = module.exports.default;
      }
      // Characters beyond Latin-1 are written as JSON escapes, so that the
      // text is a string of one byte a character until it is parsed.
      packed[language.name] = JSON.stringify(tree).replace(
        /[\u0100-\uffff]/g,
        (character) => `\\u${character.charCodeAt(0).toString(16).padStart(4, '0')}`,
      );
    }
    // Kept whole where it is imported for its own sake: the entry script (src/main.tsx).
    return { code: `export default ${JSON.stringify(packed)};`, moduleSideEffects: 'no-treeshake' };
  },
});

// The interface's chunk (src/start.tsx, which the entry script imports once
// the first commands have left) is fetched and compiled as the page loads,
// beside the entry script, rather than only when that import runs.
const interfaceChunk = fromHere('./src/start.tsx');
const preloadInterface = (): Plugin => ({
  name: 'preload-interface',
  transformIndexHtml: {
    order: 'post',
    handler(_html, { bundle }) {
      const chunk = Object.values(bundle ?? {}).find(
        (file) => file.type === 'chunk' && file.moduleIds.includes(interfaceChunk),
      );
      if (!chunk) return [];
      return [
        {
          tag: 'link',
          attrs: { rel: 'modulepreload', crossorigin: true, href: `/${chunk.fileName}` },
          injectTo: 'head',
        },
      ];
    },
  },
});

// Font files keep their family and subset in the emitted name; the native side
// embeds whatever lands in dist, so only the content hash varies between builds.
const fontNames: Record<string, string> = {
  'inter-latin-wght-normal.woff2': 'Inter-latin',
  'inter-latin-ext-wght-normal.woff2': 'Inter-latin-ext',
  'jetbrains-mono-latin-wght-normal.woff2': 'JetBrainsMono-latin',
  'jetbrains-mono-latin-ext-wght-normal.woff2': 'JetBrainsMono-latin-ext',
};

export default defineConfig({
  base: '/',
  plugins: [react(), languageTrees(), releaseBanner(), preloadInterface()],
  // The scripts are written in ASCII, with every other character escaped. The
  // web view keeps a script's text as one string, of one byte a character
  // only when every character is within Latin-1: a single dash, quotation
  // mark or Romanian letter anywhere would double the memory the text takes.
  esbuild: { charset: 'ascii' },
  resolve: {
    alias: {
      '@': fromHere('./src'),
      '@fonts/inter': fromHere('./node_modules/@fontsource-variable/inter/files'),
      '@fonts/jetbrains-mono': fromHere('./node_modules/@fontsource-variable/jetbrains-mono/files'),
    },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The page runs under a strict content security policy that allows scripts
    // of our own origin: no inline polyfill, no data: URLs for fonts. Each area's
    // pages are a chunk of their own, loaded on first use; every language's texts
    // are part of the entry script (as text, see languageTrees).
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    rollupOptions: {
      output: {
        // An area's chunk is named after the area's folder.
        chunkFileNames: (chunk) => {
          const area = /\/src\/([^/]+)\//.exec(chunk.facadeModuleId ?? '')?.[1];
          return area ? `assets/${area}-[hash].js` : 'assets/[name]-[hash].js';
        },
        assetFileNames: (asset) => {
          const original = asset.originalFileNames?.[0]?.split('/').pop() ?? asset.names?.[0] ?? '';
          const font = fontNames[original];
          if (font) return `assets/${font}-[hash][extname]`;
          // The one style sheet is named after the page's entry, like the script.
          return original.endsWith('.css') || asset.names?.[0]?.endsWith('.css')
            ? 'assets/index-[hash][extname]'
            : 'assets/[name]-[hash][extname]';
        },
      },
    },
  },
  test: {
    environment: 'jsdom',
    globals: true,
    setupFiles: ['./src/test/setup.ts'],
    css: false,
    // The suites run beside the native build and the end-to-end window;
    // on a loaded machine a page test can take several seconds to render, so
    // every test has one generous limit (and every findBy…/waitFor, src/test/setup.ts).
    testTimeout: 60_000,
  },
});
