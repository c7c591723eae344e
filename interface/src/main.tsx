import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { loadFallbackTexts, textsReady } from '@/i18n';
import '@/styles/index.css';
import { App } from './App';

const root = document.getElementById('root');
if (root) {
  // The first screen is drawn in the starting language, never as bare keys.
  void textsReady.then(() => {
    createRoot(root).render(
      <StrictMode>
        <App />
      </StrictMode>,
    );
    void loadFallbackTexts();
  });
}
