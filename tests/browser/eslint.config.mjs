// eslint's settings for deckprop's JavaScript: the page's script, a classic
// script run by the browser, and these tests, ES modules run by Node.js.
// scripts/lint-page runs it from the repository's root: named by --config,
// it lints files below the working directory.
import js from '@eslint/js';
import globals from 'globals';

export default [
  js.configs.recommended,
  {
    linterOptions: { reportUnusedDisableDirectives: 'error' },
  },
  {
    files: ['**/*.js'],
    languageOptions: {
      ecmaVersion: 2022,  // what every current browser runs
      sourceType: 'script',
      globals: globals.browser,
    },
    rules: {
      // One strict classic script, whose names stay inside it.
      strict: ['error', 'global'],
      'no-implicit-globals': 'error',
      'no-var': 'error',
      'prefer-const': 'error',
      eqeqeq: 'error',
      // The page's content security policy allows no evaluated code.
      'no-eval': 'error',
      'no-implied-eval': 'error',
      'no-new-func': 'error',
    },
  },
  // The tests' functions that puppeteer runs in the page see its globals.
  {
    files: ['**/*.mjs'],
    languageOptions: {
      ecmaVersion: 'latest',
      sourceType: 'module',
      globals: { ...globals.node, ...globals.browser },
    },
  },
];
