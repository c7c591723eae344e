import { createAreaStore } from '@/lib/area-store';

export const useUsersStore = createAreaStore();
